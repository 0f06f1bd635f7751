/*
 * Queues a scene load and carries it out when the frame ends. LoadScene only records the request;
 * ProcessPending passes it to LoadNow, which swaps the scenes and raises the event last, once the
 * world has adopted the new objects.
 */
#include "core/SceneManager.h"

#include "core/Device.h"

namespace redline {

SceneManager& SceneManager::Current() { return Device::Current().Scenes(); }

void SceneManager::LoadScene(const std::string& name, SceneLoadMode mode) {
  // There is one slot, so a later request in the same frame replaces an earlier one.
  pending_ = true;
  pendingName_ = name;
  pendingMode_ = mode;
}

void SceneManager::LoadNow(const std::string& name, SceneLoadMode mode) {
  Device::Scope scope(device_);
  World& world = device_.GetWorld();
  // Built whole before anything of the old scene goes, so a bad file changes nothing.
  auto roots = device_.Loader().BuildScene(name);
  if (mode == SceneLoadMode::Single) {
    for (int id : loadedIds_) world.DestroyScene(id);
    loadedIds_.clear();
    loaded_.clear();
  }
  const int id = nextSceneId_++;
  loadedIds_.push_back(id);
  loaded_.push_back(name);
  if (mode == SceneLoadMode::Single) {
    activeName_ = name;
    world.SetActiveSceneId(id);
  }
  world.Adopt(roots, id);
  sceneLoaded_.Raise(name, mode);
}

bool SceneManager::ProcessPending() {
  if (!pending_) return false;
  // Cleared before the attempt, so a load that throws is not tried again every frame.
  pending_ = false;
  try {
    LoadNow(pendingName_, pendingMode_);
    return true;
  } catch (const std::exception& e) {
    device_.Logs().Error(std::string("Scene '") + pendingName_ + "' couldn't be loaded: " + e.what());
    return false;
  }
}

}  // namespace redline
