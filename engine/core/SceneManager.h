#pragma once

#include <string>
#include <vector>

#include "core/StaticEvent.h"

namespace redline {

class Device;

enum class SceneLoadMode { Single, Additive };

// Scene loads of one device. A load asked for during a frame happens at its end: the objects
// not kept across loads go, the new scene's objects are created with their creation
// callbacks, then SceneLoaded is raised (for the first scene too).
class SceneManager {
 public:
  explicit SceneManager(Device& device) : device_(device) {}

  void LoadScene(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
  bool HasPendingLoad() const { return pending_; }
  const std::string& PendingSceneName() const { return pendingName_; }
  // Loads at once; throws AssetLoadError and leaves everything as it was when the file is bad.
  void LoadNow(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
  // End of frame: runs a pending load; a bad file is logged and the current scene stays.
  bool ProcessPending();

  const std::string& ActiveSceneName() const { return activeName_; }
  const std::vector<std::string>& LoadedScenes() const { return loaded_; }
  StaticEvent<const std::string&, SceneLoadMode>& SceneLoaded() { return sceneLoaded_; }

  static SceneManager& Current();

 private:
  Device& device_;
  bool pending_ = false;
  std::string pendingName_;
  SceneLoadMode pendingMode_ = SceneLoadMode::Single;
  std::string activeName_;
  std::vector<std::string> loaded_;
  std::vector<int> loadedIds_;
  int nextSceneId_ = 1;
  StaticEvent<const std::string&, SceneLoadMode> sceneLoaded_;
};

}  // namespace redline
