/*
 * Drives objects and their components from registration to destruction. Objects enter through
 * CreateObject or Adopt, and Register or ComponentAttached puts their components in one flat list
 * that the frame passes walk. Flags on each component (created_, enableDelivered_, started_,
 * silenced_, destroyed_) decide which callbacks may still run; Create, Enable and Disable update
 * them before calling out. Destroy requests only mark and queue; FlushDestroys carries them out
 * and then compacts the lists, so indexes hold steady until that point.
 */
#include "core/World.h"

#include <algorithm>

#include "core/Device.h"
#include "core/ErrorReporting.h"

namespace redline {

World::World(Device& device) : device_(device) {}

World::~World() { DestroyAllNow(); }

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(std::move(name));
  // A child inherits its parent's scene id, so an object made under a kept root is kept as well.
  Register(object, parent ? parent->sceneId_ : activeScene_);
  if (parent) object->SetParent(parent, false);
  return *object;
}

void World::Register(const std::shared_ptr<SceneObject>& object, int sceneId) {
  object->world_ = this;
  object->sceneId_ = sceneId;
  objects_.push_back(object);
  for (const auto& c : object->components_) {
    // order_ only grows and sorts the first frames; slot_ is the component's index in components_,
    // which lets DestroyComponentNow clear the entry without a search.
    c->order_ = nextOrder_++;
    c->slot_ = components_.size();
    components_.push_back(c.get());
  }
}

void World::Adopt(const std::vector<std::shared_ptr<SceneObject>>& roots, int sceneId,
                  const std::function<void(SceneObject&)>& beforeCreation) {
  // Depth-first, in file order: the order callbacks run in.
  std::vector<std::shared_ptr<SceneObject>> all;
  std::function<void(const std::shared_ptr<SceneObject>&)> collect = [&](const std::shared_ptr<SceneObject>& o) {
    all.push_back(o);
    for (const auto& child : o->children_) collect(child);
  };
  for (const auto& r : roots) collect(r);
  // Everything is registered before the first callback, so a callback can already find active
  // objects that come later in the tree.
  for (const auto& o : all) Register(o, sceneId);
  if (beforeCreation)
    for (const auto& r : roots) RunGuarded(nullptr, "before creation", [&] { beforeCreation(*r); });
  // All creations finish before the first enable, so OnEnabled may rely on OnCreated having been
  // called across the adopted active objects. The index loops re-read the size because a callback
  // may add components to the object.
  for (const auto& o : all)
    if (o->ActiveInHierarchy() && !o->destroyRequested_)
      for (std::size_t i = 0; i < o->components_.size(); ++i) Create(*o->components_[i]);
  for (const auto& o : all)
    if (o->ActiveInHierarchy() && !o->destroyRequested_)
      for (std::size_t i = 0; i < o->components_.size(); ++i) Enable(*o->components_[i]);
}

void World::ComponentAttached(Component& c) {
  c.order_ = nextOrder_++;
  c.slot_ = components_.size();
  components_.push_back(&c);
  if (c.object_->ActiveInHierarchy() && !c.object_->destroyRequested_) {
    Create(c);
    Enable(c);
  }
}

void World::Create(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  RunGuarded(&c, "OnCreated", [&] { c.OnCreated(); });
  // Destroyed during its own creation: it never hears from the engine again.
  if (c.object_->destroyRequested_) c.silenced_ = true;
}

void World::Enable(Component& c) {
  if (!c.created_ || c.silenced_ || c.destroyed_ || c.enableDelivered_ || !c.enabled_) return;
  if (!c.object_->ActiveInHierarchy() || c.object_->destroyRequested_) return;
  // Set before the call, so a component that disables itself inside OnEnabled still gets the
  // matching OnDisabled.
  c.enableDelivered_ = true;
  RunGuarded(&c, "OnEnabled", [&] { c.OnEnabled(); });
  // May queue the same component twice, when it is disabled and enabled again before its first
  // frame; started_ filters out the second entry.
  if (!c.started_) pendingFirstFrame_.push_back(&c);
}

void World::Disable(Component& c) {
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  if (c.silenced_) return;
  RunGuarded(&c, "OnDisabled", [&] { c.OnDisabled(); });
}

void World::EnabledChanged(Component& c) {
  if (c.enabled_) {
    Enable(c);
  } else {
    Disable(c);
  }
}

// Creates and enables one object fully before going down to its children, whereas Adopt creates
// the whole set first. Components of an object loaded inactive get their OnCreated here, and a
// child that is itself inactive stops the descent.
void World::Activate(SceneObject& object) {
  if (!object.activeSelf_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) Create(*object.components_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) Enable(*object.components_[i]);
  for (SceneObject* child : object.Children()) Activate(*child);
}

void World::Deactivate(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    Disable(c);
    // Routines end when the object goes inactive; switching off only the component goes through
    // EnabledChanged, which does not stop them.
    device_.Routines().StopOwnedBy(c);
  }
  // A child with activeSelf_ off was already inactive, so its subtree has nothing to be told.
  for (SceneObject* child : object.Children())
    if (child->activeSelf_) Deactivate(*child);
}

void World::ActiveChanged(SceneObject& root, bool wasActiveInHierarchy) {
  const bool now = root.ActiveInHierarchy();
  // Toggling an object below an inactive parent changes nothing in the hierarchy, so no callbacks
  // run.
  if (now == wasActiveInHierarchy || root.destroyRequested_) return;
  if (now) {
    Activate(root);
  } else {
    Deactivate(root);
  }
}

template <class F>
void World::ForEachCalled(unsigned bit, const char* name, F&& call) {
  // Components added during the pass wait for their first frame, so the size is fixed here.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->enableDelivered_ || c->destroyed_ || c->object_->destroyRequested_) continue;
    if (!(c->callbacks_ & bit)) continue;
    RunGuarded(c, name, [&] { call(*c); });
  }
}

void World::RunPhysicsStepCallbacks() {
  ForEachCalled(kCallsPhysicsStep, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
}

void World::RunFirstFramesAndFrame() {
  // First frames until none are left, so components added during another's first frame
  // still get theirs before any per-frame call.
  while (!pendingFirstFrame_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingFirstFrame_);
    std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : batch) {
      // A component disabled since it was queued is dropped without setting started_, so its next
      // Enable queues it again.
      if (c->started_ || c->destroyed_ || !c->enableDelivered_ || c->object_->destroyRequested_) continue;
      c->started_ = true;
      RunGuarded(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
  }
  ForEachCalled(kCallsFrame, "OnFrame", [](Component& c) { c.OnFrame(); });
}

void World::RunAfterFrame() {
  ForEachCalled(kCallsAfterFrame, "OnAfterFrame", [](Component& c) { c.OnAfterFrame(); });
}

void World::BroadcastPause(bool paused) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Unlike the frame passes, this needs neither enableDelivered_ nor started_, so disabled
    // components hear of a pause too.
    if (!c || !c->created_ || c->silenced_ || c->destroyed_) continue;
    RunGuarded(c, "OnPause", [&] { c->OnPause(paused); });
  }
}

void World::BroadcastQuit() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->created_ || c->silenced_ || c->destroyed_) continue;
    RunGuarded(c, "OnQuit", [&] { c->OnQuit(); });
  }
}

// Flags the whole subtree at once, so queries and frame passes skip it from now on, although the
// objects live until FlushDestroys.
void World::MarkForDestroy(SceneObject& object) {
  object.destroyRequested_ = true;
  for (const auto& child : object.children_) MarkForDestroy(*child);
}

void World::Destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  MarkForDestroy(object);
  // Only the top object is queued, since DestroyNow takes the children with it.
  pendingDestroy_.push_back(object.weak_from_this());
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  pendingComponentDestroy_.push_back(component.weak_from_this());
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  Disable(c);
  if (c.created_ && !c.silenced_) RunGuarded(&c, "OnDestroyed", [&] { c.OnDestroyed(); });
  c.destroyed_ = true;
  device_.Routines().StopOwnedBy(c);
  device_.Delayed().Cancel(c, "");
  // Cleared, not erased: erasing would shift the entries that a running pass indexes and that
  // other components' slot_ refer to.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
  std::erase(pendingFirstFrame_, &c);
  compact_ = true;
}

void World::DestroyNow(SceneObject& object) {
  // Holds the object alive while its parent and objects_ drop their references below.
  auto keep = object.shared_from_this();
  for (SceneObject* child : object.Children()) DestroyNow(*child);
  for (std::size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
  if (object.parent_) std::erase(object.parent_->children_, keep);
  object.parent_ = nullptr;
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
  if (it != objects_.end()) it->reset();
  compact_ = true;
}

void World::FlushDestroys() {
  // Destroy callbacks may ask for more destroys; run until none are left.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Taking the list out first lets callbacks queue further requests without disturbing this
    // loop; the outer loop picks them up.
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& w : components) {
      auto c = w.lock();
      if (!c || c->destroyed_) continue;
      DestroyComponentNow(*c);
      std::erase_if(c->object_->components_, [&](const auto& p) { return p.get() == c.get(); });
    }
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : objects)
      if (auto o = w.lock()) DestroyNow(*o);
  }
  if (compact_) {
    std::erase(components_, nullptr);
    // Removing the nulls moves later entries down, so slots are renumbered: with entries 0 and 2
    // left of three, the latter becomes slot 1.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
    compact_ = false;
  }
}

void World::KeepAcrossLoads(SceneObject& root) {
  SceneObject& top = *root.Root();
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.sceneId_ = kKeptScene;
    for (const auto& c : o.children_) mark(*c);
  };
  mark(top);
}

void World::DestroyScene(int sceneId) {
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    if (o && o->sceneId_ == sceneId && !o->parent_) Destroy(*o);
  FlushDestroys();
}

void World::DestroyAllNow() {
  // Kept objects go too, as no scene id is checked.
  for (const auto& o : std::vector<std::shared_ptr<SceneObject>>(objects_))
    if (o && !o->parent_) Destroy(*o);
  FlushDestroys();
  objects_.clear();
  components_.clear();
  pendingFirstFrame_.clear();
}

SceneObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->ActiveInHierarchy() && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->ActiveInHierarchy() && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && o->ActiveInHierarchy() && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// Includes inactive objects, unlike Find and the tag queries.
std::vector<SceneObject*> World::Objects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && !o->parent_) out.push_back(o.get());
  return out;
}

}  // namespace redline
