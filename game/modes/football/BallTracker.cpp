/*
 * Overwrites lastHitBy on contact with a tagged team car; other contacts leave it unchanged.
 */
#include "football/BallTracker.h"

#include "physics/Contact.h"

namespace redline {

void BallTracker::OnContactEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject.Get();
  if (other != nullptr && (other->CompareTag("TeamA") || other->CompareTag("TeamB"))) lastHitBy = contact.otherObject;
}

}  // namespace redline
