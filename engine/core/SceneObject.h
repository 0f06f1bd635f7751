#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace redline {

class World;

// An object of a scene: name, tag, layer, active flag, transform, parent and children, and
// the components that give it behaviour. Objects are created and destroyed through the World.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name = "Object");
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  std::vector<SceneObject*> Children() const;
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t i) const { return *children_.at(i); }
  // A new child object; live at once when this object is.
  SceneObject& CreateChild(std::string name);
  SceneObject* Root();
  // Re-parents; keepWorldPose keeps the world position and rotation (the default).
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  SceneObject* FindChild(std::string_view name) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then children depth-first in order; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self, then the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const;

  // Adds a component (and the companions its type requires). On a live, active object the
  // creation and enable callbacks run before this returns.
  template <class T>
  T& AddComponent() {
    auto c = std::make_shared<T>();
    Attach(c, TypeInfoOf<T>(), false);
    return *c;
  }
  Component& AddComponent(const TypeInfo& type);
  Component* FindComponent(const TypeInfo& type) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  World* GetWorld() const { return world_; }
  bool IsDestroyRequested() const { return destroyRequested_; }
  bool KeptAcrossLoads() const;
  int SceneId() const { return sceneId_; }

  Ref<SceneObject> Handle() { return Ref<SceneObject>(shared_from_this()); }

 private:
  friend class World;
  friend class SceneLoader;

  void Attach(const std::shared_ptr<Component>& c, const TypeInfo& type, bool autoAdded);
  using ComponentTest = bool (*)(const Component&);
  void CollectInChildren(ComponentTest test, bool includeInactive, std::vector<Component*>& out,
                         bool firstOnly) const;
  template <class T>
  static bool IsA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;  // parents keep their children alive
  std::vector<std::shared_ptr<Component>> components_;
  World* world_ = nullptr;  // none while a loader builds the object
  int sceneId_ = 0;
};

template <class T>
Ref<T> Ref<T>::FromRaw(T* raw) {
  if (!raw) return {};
  if constexpr (std::is_base_of_v<Component, T>) {
    return Ref<T>(std::static_pointer_cast<T>(raw->shared_from_this()));
  } else {
    return Ref<T>(raw->shared_from_this());
  }
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<Component*> found;
  CollectInChildren(&IsA<T>, includeInactive, found, true);
  return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> found;
  CollectInChildren(&IsA<T>, includeInactive, found, false);
  std::vector<T*> out;
  for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace redline
