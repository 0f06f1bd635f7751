#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/AssetRefs.h"

namespace redline {

class Collider;
class SceneObject;

// The car templates a zone accepts, by name: a created car's name begins with its template's
// name. Unset entries add nothing; an empty list accepts every car.
class AllowedCars {
 public:
  AllowedCars() = default;
  explicit AllowedCars(const std::vector<TemplateRef>& templates);

  const std::vector<std::string>& Names() const { return names_; }
  bool Allows(std::string_view objectName) const;

  // The car a collider belongs to: its attached body's object, else its topmost parent.
  static SceneObject& CarOf(Collider& collider);

 private:
  std::vector<std::string> names_;
};

}  // namespace redline
