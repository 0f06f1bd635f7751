/*
 * Static helpers through which game code creates, finds and removes objects. Creation and tag
 * searches use the current device and throw without one, while removal goes through the object's
 * own world and does nothing if it has none.
 */
#include "core/Objects.h"

#include "core/Device.h"

namespace redline {

SceneObject& Objects::Instantiate(const std::string& templateName, SceneObject* parent,
                                  const std::function<void(SceneObject&)>& beforeCreation) {
  Device& d = Device::Current();
  auto root = d.Loader().BuildTemplate(templateName);
  // A template "Coin" yields an object named "Coin(Copy)".
  root->SetName(templateName + kCopySuffix);
  if (parent) {
    // Keeps the template's local values under the parent.
    World& w = d.GetWorld();
    // The copy joins its parent's scene. It is parented before the caller's callback runs, so that
    // callback already sees the final parent.
    w.Adopt({root}, parent->SceneId(), [&](SceneObject& o) {
      o.SetParent(parent, false);
      if (beforeCreation) beforeCreation(o);
    });
  } else {
    // Without a parent the copy goes into the active scene.
    d.GetWorld().Adopt({root}, d.GetWorld().ActiveSceneId(), beforeCreation);
  }
  return *root;
}

SceneObject& Objects::Instantiate(const std::string& templateName, const Vector3& position,
                                  const Quaternion& rotation, SceneObject* parent,
                                  const std::function<void(SceneObject&)>& beforeCreation) {
  // Wrapping the callback sets the pose after parenting but before the caller's own changes, which
  // can therefore still override it.
  return Instantiate(templateName, parent, [&](SceneObject& o) {
    o.GetTransform().SetPositionAndRotation(position, rotation);
    if (beforeCreation) beforeCreation(o);
  });
}

SceneObject& Objects::Create(std::string name, SceneObject* parent) {
  return Device::Current().GetWorld().CreateObject(std::move(name), parent);
}

void Objects::Destroy(SceneObject& object) {
  if (World* w = object.GetWorld()) w->Destroy(object);
}

void Objects::Destroy(SceneObject& object, float delaySeconds) {
  // The delay is handled by the device that owns the object's world, which need not be the current
  // one.
  if (World* w = object.GetWorld()) w->GetDevice().DestroyAfter(object, delaySeconds);
}

void Objects::Destroy(Component& component) {
  if (World* w = component.Object().GetWorld()) w->Destroy(component);
}

void Objects::KeepAcrossLoads(SceneObject& object) {
  if (World* w = object.GetWorld()) w->KeepAcrossLoads(object);
}

SceneObject* Objects::FindWithTag(std::string_view tag) { return Device::Current().GetWorld().FindWithTag(tag); }

std::vector<SceneObject*> Objects::FindAllWithTag(std::string_view tag) {
  return Device::Current().GetWorld().FindAllWithTag(tag);
}

}  // namespace redline
