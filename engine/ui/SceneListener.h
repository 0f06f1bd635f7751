#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Ref.h"
#include "core/TypeInfo.h"

namespace redline {

class LoadContext;
class SceneObject;

// A listener set in scene data: a method of a component on a target object, or the object's
// own SetActive (pseudo type "SceneObject"), with an optional constant argument. Written as
//   {"target": {"object": id}, "component": "Type", "method": "Name", "arg": value}
// An unknown type or method, or an argument of the wrong kind, fails the load.
struct SceneListener {
  static constexpr const char* kObjectType = "SceneObject";

  Ref<SceneObject> target;
  std::string component;
  std::string method;
  Argument argument;
  const TypeInfo* type = nullptr;        // none for the pseudo type
  const MethodInfo* methodInfo = nullptr;

  // Calls it; false (and nothing happens) when the target object or its component is gone.
  // An error from the method is logged at the listener boundary.
  bool Invoke() const;
};

void ReadJsonValue(const nlohmann::json& value, SceneListener& out, LoadContext& ctx);

}  // namespace redline
