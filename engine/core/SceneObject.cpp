/*
 * Maintains the object tree and each object's component list. Parents own their children through
 * shared pointers, while children point back with raw ones. Changes to activity, parent or
 * components are made first and then reported to the world; an object without a world changes
 * silently.
 */
#include "core/SceneObject.h"

#include <algorithm>

#include "core/World.h"

namespace redline {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes, because the world is told the old effective state. Under an
  // inactive parent it is false both before and after.
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  if (world_) world_->ActiveChanged(*this, was);
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is computed through the parent chain, so it must be read before the links
  // change.
  const Vector3 position = transform_.Position();
  const Quaternion rotation = transform_.Rotation();
  const bool was = ActiveInHierarchy();
  // The old parent's list may hold the last owning pointer; without this copy the erase could
  // destroy the object in the middle of the call.
  auto self = shared_from_this();
  if (parent_) std::erase(parent_->children_, self);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(self);
    sceneId_ = parent_->sceneId_;
  }
  if (keepWorldPose) {
    // These setters convert to local values against the new parent. Local scale is left alone, so
    // the world scale may change.
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
  }
  if (world_) world_->ActiveChanged(*this, was);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

SceneObject& SceneObject::CreateChild(std::string name) {
  // With a world, creation goes through it; without one the child is linked by hand and its world
  // stays null.
  if (world_) return world_->CreateObject(std::move(name), this);
  auto child = std::make_shared<SceneObject>(std::move(name));
  child->parent_ = this;
  children_.push_back(child);
  return *child;
}

bool SceneObject::KeptAcrossLoads() const { return sceneId_ == World::kKeptScene; }

Component& SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.createComponent) throw PlatformError("type " + type.name + " cannot be added as a component");
  auto c = type.createComponent();
  Attach(c, type, false);
  return *c;
}

Component* SceneObject::FindComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && type.isInstance && type.isInstance(*c)) return c.get();
  return nullptr;
}

void SceneObject::Attach(const std::shared_ptr<Component>& c, const TypeInfo& type, bool autoAdded) {
  // Companions are attached first, recursively: if A requires B and B requires C, the list order
  // is C, B, A. One that is already present is reused, and one that can't be created is skipped.
  for (auto required : type.required) {
    const TypeInfo* r = required();
    if (!FindComponent(*r) && r->createComponent) Attach(r->createComponent(), *r, true);
  }
  c->object_ = this;
  c->autoAdded_ = autoAdded;
  c->callbacks_ = type.callbacks;
  components_.push_back(c);
  if (world_) world_->ComponentAttached(*c);
}

void SceneObject::CollectInChildren(ComponentTest test, bool includeInactive, std::vector<Component*>& out,
                                    bool firstOnly) const {
  // Nothing below an inactive object can be active, so the whole subtree is left out.
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : components_) {
    if (c->destroyed_ || !test(*c)) continue;
    out.push_back(c.get());
    if (firstOnly) return;
  }
  for (const auto& child : children_) {
    child->CollectInChildren(test, includeInactive, out, firstOnly);
    // A non-empty list means "found" here, so a firstOnly search must start with an empty one.
    if (firstOnly && !out.empty()) return;
  }
}

}  // namespace redline
