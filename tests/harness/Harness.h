#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/Objects.h"
#include "core/text/FakeWallClock.h"

namespace redline::testing {

struct HarnessOptions {
  // The usual unit-test setup: a fixed frame time and preferences kept in memory.
  static HarnessOptions Fixed(float frameTime) {
    HarnessOptions o;
    o.frameTime = frameTime;
    o.memoryPreferences = true;
    return o;
  }

  float frameTime = 1.0f / 60.0f;
  bool memoryPreferences = false;  // file preferences in a temporary directory otherwise
  std::uint64_t firstSeed = 1;     // device i gets firstSeed + i
  std::string culture = "en-US";
  // Every device's wall clock starts here (UTC) and stands still unless a test moves it.
  int startYear = 2026, startMonth = 3, startDay = 14, startHour = 12;
};

// Several devices in one process, stepped in turn with a fixed frame time. Each device has
// its own temporary data directory; a relaunch is a new device on the same directory.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Device& AddDevice(std::string name = {});
  // Replaces the device by a fresh one on the same data (and saved preferences); the old
  // device quits first only when quitFirst is set, otherwise it is simply dropped (a kill).
  Device& Relaunch(Device& device, bool quitFirst = false);
  void RemoveDevice(Device& device);

  // Steps every device once per frame, in the order added.
  void Step(int frames = 1);
  void Step(Device& device, int frames = 1);
  // Steps until the condition holds, at most maxFrames; returns whether it held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);

  void SetFrameTime(float seconds) { options_.frameTime = seconds; }
  float FrameTime() const { return options_.frameTime; }
  const std::vector<std::unique_ptr<Device>>& Devices() const { return devices_; }
  Device& At(std::size_t i) const { return *devices_.at(i); }
  // The wall clock shared by the harness's devices.
  FakeWallClock& Clock() const { return *wallClock_; }

  // Scene text under a name, for every device this harness makes (also later ones).
  void AddSceneText(const std::string& sceneName, std::string json);
  void AddTemplateText(const std::string& templateName, std::string json);
  void AddAssetText(const std::string& path, std::string text);
  void LoadScene(Device& device, const std::string& sceneName);

  // Runs f with the device current (reads, injections between frames).
  template <class F>
  decltype(auto) With(Device& device, F&& f) {
    Device::Scope scope(device);
    return std::forward<F>(f)();
  }

  static SceneObject* FindObject(Device& device, std::string_view name) {
    return device.GetWorld().Find(name);
  }
  template <class T>
  static T* Find(Device& device) {
    return device.GetWorld().FindComponent<T>(true);
  }
  // The device's error lines, one a line, for a failure message.
  static std::string ErrorLines(Device& device);
  // The text of the label on the object of that name, or "(no label NAME)" when none is there.
  static std::string LabelText(Device& device, std::string_view object);

 private:
  Device& Make(std::string name, const std::filesystem::path& dataDir, std::uint64_t seed);

  HarnessOptions options_;
  std::filesystem::path root_;
  std::shared_ptr<FakeWallClock> wallClock_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::vector<std::pair<std::string, std::string>> texts_;
  int created_ = 0;
};

}  // namespace redline::testing
