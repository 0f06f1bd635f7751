#pragma once

#include <functional>
#include <string>

#include "core/SceneObject.h"

namespace redline {

// Creating and removing objects on the current device.
struct Objects {
  // A live copy of a template, named after it ("Name(Copy)"). Throws AssetLoadError when the
  // template is missing or bad. beforeCreation runs on the copy before its creation callbacks.
  static SceneObject& Instantiate(const std::string& templateName, SceneObject* parent = nullptr,
                                  const std::function<void(SceneObject&)>& beforeCreation = {});
  static SceneObject& Instantiate(const std::string& templateName, const Vector3& position,
                                  const Quaternion& rotation, SceneObject* parent = nullptr,
                                  const std::function<void(SceneObject&)>& beforeCreation = {});
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; idempotent.
  static void Destroy(SceneObject& object);
  static void Destroy(SceneObject& object, float delaySeconds);
  static void Destroy(Component& component);
  static void KeepAcrossLoads(SceneObject& object);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
  template <class T>
  static T* FindComponent();
  template <class T>
  static std::vector<T*> FindComponents();

  static constexpr const char* kCopySuffix = "(Copy)";
};

}  // namespace redline

#include "core/Device.h"

namespace redline {
template <class T>
T* Objects::FindComponent() {
  return Device::Current().GetWorld().FindComponent<T>();
}
template <class T>
std::vector<T*> Objects::FindComponents() {
  return Device::Current().GetWorld().FindComponents<T>();
}
}  // namespace redline
