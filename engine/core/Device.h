#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Application.h"
#include "core/AssetStore.h"
#include "core/DelayedCalls.h"
#include "core/DeviceSystem.h"
#include "core/LogSink.h"
#include "core/RoutineScheduler.h"
#include "core/SceneLoader.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "core/World.h"
#include "core/math/RandomSource.h"

namespace redline {

class Culture;
class LocalPreferences;
class WallClock;
namespace detail {
class TaskRunner;
}

struct DeviceOptions {
  std::string name = "device";
  std::filesystem::path dataDirectory;   // preferences and caches; empty: memory-only preferences
  std::filesystem::path assetDirectory;  // empty: the build's assets/ folder
  bool memoryPreferences = false;        // tests: preferences kept in memory
  std::uint64_t randomSeed = 1;
  std::string culture = "en-US";
  bool echoLog = false;                  // apps: log lines to stderr too
};

// One running copy of the game: one phone. It owns its world, clock, preferences, log,
// random source, culture, application state, assets, and the platform systems plugged into
// its frame. Game "statics" are slots of the current device (Slot<T>()).
class Device {
 public:
  explicit Device(DeviceOptions options = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The device whose frame runs now; throws PlatformError when there is none.
  static Device& Current();
  static Device* CurrentOrNull();

  // Sets the current device for a scope (the harness does this around each step).
  class Scope {
   public:
    explicit Scope(Device& d);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Device* previous_;
  };

  // One frame with the given unscaled frame time, in the order of the frame loop.
  void Step(float unscaledFrameTime);
  void Pause(bool paused);
  void Quit();

  const DeviceOptions& Options() const { return options_; }
  const std::string& Name() const { return options_.name; }
  const std::filesystem::path& DataDirectory() const { return options_.dataDirectory; }

  LogSink& Logs() { return log_; }
  DeviceClock& Clock() { return clock_; }
  World& GetWorld() { return *world_; }
  SceneManager& Scenes() { return *scenes_; }
  SceneLoader& Loader() { return loader_; }
  AssetStore& Assets() { return assets_; }
  LocalPreferences& Preferences() { return *preferences_; }
  Application& App() { return application_; }
  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }
  const std::shared_ptr<detail::TaskRunner>& Tasks() const { return tasks_; }

  const Culture& CurrentCulture() const { return *culture_; }
  void SetCulture(const Culture& culture) { culture_ = &culture; }

  RandomSource& GetRandom() { return random_; }

  // UTC and local now; the system clock unless a test sets another.
  WallClock& GetWallClock() const { return *wallClock_; }
  void SetWallClock(std::shared_ptr<WallClock> clock) { wallClock_ = std::move(clock); }

  // Replaces the preferences store (tests and relaunches).
  void SetPreferences(std::unique_ptr<LocalPreferences> preferences);

  // A device-local "static" of type T, created on first use.
  template <class T>
  T& Slot() {
    auto& p = slots_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *std::static_pointer_cast<T>(p);
  }
  template <class T>
  bool HasSlot() const {
    return slots_.count(std::type_index(typeid(T))) > 0;
  }

  // Platform systems, stepped in the order added; found by type.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Game time of a destroy asked for with a delay.
  void DestroyAfter(SceneObject& object, float seconds);

 private:
  void RunPhysicsSteps();
  void RunDueDestroys();
  template <class F>
  void ForEachSystem(const char* step, F&& f);

  DeviceOptions options_;
  LogSink log_;
  DeviceClock clock_;
  AssetStore assets_;
  SceneLoader loader_;
  Application application_;
  std::unique_ptr<LocalPreferences> preferences_;
  const Culture* culture_;
  std::shared_ptr<WallClock> wallClock_;
  RandomSource random_;
  std::shared_ptr<detail::TaskRunner> tasks_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  std::map<std::type_index, std::shared_ptr<void>> slots_;
  std::vector<std::unique_ptr<DeviceSystem>> systems_;
  struct TimedDestroy {
    std::weak_ptr<SceneObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace redline
