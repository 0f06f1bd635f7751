#pragma once

#include <vector>

#include "core/Ref.h"
#include "core/math/Vector3.h"

namespace redline {

class Collider;
class RigidBody;
class SceneObject;

// One point of a contact, seen from the receiving side: the normal points from the other
// collider towards the receiver's collider (the way the receiver is pushed).
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0.0f;  // negative while the two overlap
};

// A contact as one side receives it (OnContactEnter/Stay/Exit).
struct Contact {
  Ref<Collider> thisCollider;
  Ref<Collider> collider;          // the other collider
  Ref<SceneObject> otherObject;    // the other collider's body's object, else its own object
  Ref<RigidBody> otherBody;        // none for a static collider
  // This side's velocity minus the other side's, both taken before the step that found the
  // contact (so the solver's response is not in it). Exit contacts carry the last value.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty on exit

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  SceneObject& OtherObject() const { return *otherObject; }
};

}  // namespace redline
