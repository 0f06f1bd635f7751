/*
 * Matches cars against template names by prefix and finds the car object behind a collider, so
 * zones can test the whole car rather than the part that touched them.
 */
#include "race/AllowedCars.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace redline {

AllowedCars::AllowedCars(const std::vector<TemplateRef>& templates) {
  for (const TemplateRef& t : templates)
    if (t.IsSet()) names_.push_back(t.name);
}

bool AllowedCars::Allows(std::string_view objectName) const {
  if (names_.empty()) return true;
  // A prefix match also accepts longer names: "Car" lets "Car2" through.
  for (const std::string& name : names_)
    if (objectName.starts_with(name)) return true;
  return false;
}

SceneObject& AllowedCars::CarOf(Collider& collider) {
  if (RigidBody* body = collider.AttachedBody()) return body->Object();
  return *collider.Object().Root();
}

}  // namespace redline
