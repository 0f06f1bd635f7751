#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneObject.h"

namespace redline {

class Device;

// Every live object of one device, and the lifecycle of their components: creation, enable,
// first frame, the per-frame callbacks in creation order, deactivation and deferred destroy.
class World {
 public:
  static constexpr int kKeptScene = -1;

  explicit World(Device& device);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Device& GetDevice() const { return device_; }

  // A new empty object, live at once, in the active scene (or under parent).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Makes objects a loader built live: assigns them to the scene, runs beforeCreation on the
  // root (network identity is set there), then the creation and enable callbacks in order.
  void Adopt(const std::vector<std::shared_ptr<SceneObject>>& roots, int sceneId,
             const std::function<void(SceneObject&)>& beforeCreation = {});

  // Deferred to the end of the frame; idempotent. Children go with their parent.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Runs the deferred destroys (step 10).
  void FlushDestroys();
  // Moves a root object out of its scene so scene loads keep it.
  void KeepAcrossLoads(SceneObject& root);
  // Destroys every object of the scenes not kept across loads, at once (used by scene loads).
  void DestroyScene(int sceneId);
  void DestroyAllNow();

  // Queries over the live objects of the loaded scenes, in creation order.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  std::vector<SceneObject*> Objects() const;
  std::vector<SceneObject*> RootObjects() const;

  // Frame steps, called by the device.
  void RunPhysicsStepCallbacks();
  void RunFirstFramesAndFrame();
  void RunAfterFrame();
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // Lifecycle plumbing from SceneObject and Component.
  void ComponentAttached(Component& c);
  void ActiveChanged(SceneObject& root, bool wasActiveInHierarchy);
  void EnabledChanged(Component& c);

  int ActiveSceneId() const { return activeScene_; }
  void SetActiveSceneId(int id) { activeScene_ = id; }

 private:
  void Register(const std::shared_ptr<SceneObject>& object, int sceneId);
  void Create(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void MarkForDestroy(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  template <class F>
  void ForEachCalled(unsigned bit, const char* name, F&& call);

  Device& device_;
  std::vector<std::shared_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order; null once destroyed
  std::vector<Component*> pendingFirstFrame_;
  std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
  std::uint64_t nextOrder_ = 0;
  int activeScene_ = 0;
  bool compact_ = false;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o || o->IsDestroyRequested() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->IsDestroyRequested() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace redline
