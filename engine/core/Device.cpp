/*
 * Owns one running game instance and advances it a frame at a time. Step updates the clock, then
 * passes control through systems, tasks, the world, routines and delayed calls in a fixed order;
 * destroys and scene loads wait for the end of the frame. Entry points that run game code open a
 * Scope, which makes this device the current one on the thread. Calls into systems are guarded, so
 * an error in one is reported and the next still runs.
 */
#include "core/Device.h"

#include <algorithm>

#include "core/ErrorReporting.h"
#include "core/Task.h"
#include "core/prefs/FilePreferences.h"
#include "core/prefs/MemoryPreferences.h"
#include "core/text/Culture.h"
#include "core/text/SystemWallClock.h"

namespace redline {
namespace {
thread_local Device* current = nullptr;

std::filesystem::path DefaultAssetDirectory() { return REDLINE_DEFAULT_ASSET_DIR; }

const Culture& CultureOrInvariant(const std::string& name) {
  const Culture* c = Culture::Find(name);
  return c ? *c : Culture::Invariant();
}
}  // namespace

Device::Device(DeviceOptions options)
    : options_(std::move(options)),
      assets_(options_.assetDirectory.empty() ? DefaultAssetDirectory() : options_.assetDirectory),
      loader_(assets_),
      culture_(&CultureOrInvariant(options_.culture)),
      wallClock_(std::make_shared<SystemWallClock>()),
      random_(options_.randomSeed),
      tasks_(std::make_shared<detail::TaskRunner>()) {
  // World and scene manager are built with this device already current, so code they reach can use
  // Device::Current.
  Scope scope(*this);
  log_.SetEcho(options_.echoLog);
  if (options_.echoLog) log_.SetEchoPrefix(options_.name + " ");
  if (options_.memoryPreferences || options_.dataDirectory.empty()) {
    preferences_ = std::make_unique<MemoryPreferences>();
  } else {
    std::filesystem::create_directories(options_.dataDirectory);
    preferences_ = std::make_unique<FilePreferences>(options_.dataDirectory,
                                                     [this](const std::string& m) { log_.Error(m); });
  }
  world_ = std::make_unique<World>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

// Systems are told to shut down first but are freed only after the world's objects and the tasks
// have ended, so destroy callbacks can still reach a system object.
Device::~Device() {
  Scope scope(*this);
  for (auto& s : systems_) RunGuarded(nullptr, "system shutdown", [&] { s->Shutdown(*this); });
  routines_.Shutdown();
  world_->DestroyAllNow();
  tasks_->Shutdown();
  systems_.clear();
  slots_.clear();
}

Device& Device::Current() {
  if (!current) throw PlatformError("no device is running");
  return *current;
}

Device* Device::CurrentOrNull() { return current; }

// Scopes nest: the previous device is restored on exit, so one device may be stepped from within
// another's scope.
Device::Scope::Scope(Device& d) : previous_(current) { current = &d; }
Device::Scope::~Scope() { current = previous_; }

void Device::SetPreferences(std::unique_ptr<LocalPreferences> preferences) { preferences_ = std::move(preferences); }

template <class F>
void Device::ForEachSystem(const char* step, F&& f) {
  // Indexed rather than iterated, so a system added during a call does not invalidate the loop and
  // is visited too.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    DeviceSystem& s = *systems_[i];
    RunGuarded(nullptr, step, [&] { f(s); });
  }
}

void Device::Step(float unscaledFrameTime) {
  Scope scope(*this);
  DeviceClock& c = clock_;
  const float raw = std::max(0.0f, unscaledFrameTime);
  ++c.frameCount;
  c.unscaledFrameTime = raw;
  c.realTime += raw;
  // Real time takes the whole frame, but game time is capped before scaling, so a long stall does
  // not cause a burst of physics steps. A time scale of 0 stops game time only.
  c.frameTime = std::min(raw, DeviceClock::kMaxFrameTime) * c.timeScale;
  c.timeSinceStart += c.frameTime;

  // 1. Input.
  ForEachSystem("input update", [&](DeviceSystem& s) { s.UpdateInput(*this); });
  // 2. Physics steps.
  RunPhysicsSteps();
  // 3. Network pump, then task continuations (service answers, downloads, ads).
  ForEachSystem("network pump", [&](DeviceSystem& s) { s.Pump(*this); });
  tasks_->Drain();
  // 4. UI events.
  ForEachSystem("UI dispatch", [&](DeviceSystem& s) { s.DispatchUi(*this); });
  // 5. First frames, then per-frame callbacks.
  world_->RunFirstFramesAndFrame();
  // 6. Routines and delayed calls that are due.
  routines_.Step();
  // Runs on the game time set above, so a call added by this frame's callbacks with no delay is
  // already due here.
  delayed_.Run(c.timeSinceStart);
  RunDueDestroys();
  // 7. After-frame callbacks.
  world_->RunAfterFrame();
  // 8. Network send; 9. render.
  ForEachSystem("network send", [&](DeviceSystem& s) { s.Send(*this); });
  ForEachSystem("render", [&](DeviceSystem& s) { s.Render(*this); });
  // 10. Deferred destroys, then a pending scene load.
  world_->FlushDestroys();
  // Comes after the flush, so objects destroyed this frame are dealt with before a new scene takes
  // over.
  if (scenes_->ProcessPending()) {
    ForEachSystem("scene load", [&](DeviceSystem& s) { s.AfterSceneLoad(*this); });
  }
}

// Turns varying frame times into fixed steps and carries the rest over: with a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01.
void Device::RunPhysicsSteps() {
  DeviceClock& c = clock_;
  if (c.physicsStep <= 0.0f) return;
  c.physicsAccumulator += c.frameTime;
  const float frameTime = c.frameTime;
  // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
  while (c.physicsAccumulator + 1e-7 >= c.physicsStep) {
    c.physicsAccumulator -= c.physicsStep;
    c.inPhysicsStep = true;
    // Callbacks that read frameTime see the step length during the step; the frame's own value is
    // put back afterwards.
    c.frameTime = c.physicsStep;
    world_->RunPhysicsStepCallbacks();
    ForEachSystem("physics", [&](DeviceSystem& s) { s.SimulatePhysics(*this, c.physicsStep); });
    c.inPhysicsStep = false;
    c.frameTime = frameTime;
  }
  // The tolerance can take a step slightly early and leave a tiny negative remainder.
  if (c.physicsAccumulator < 0.0) c.physicsAccumulator = 0.0;
}

void Device::DestroyAfter(SceneObject& object, float seconds) {
  // A negative delay counts as 0, and the weak reference lets the object be destroyed earlier by
  // other means.
  timedDestroys_.push_back({object.weak_from_this(), clock_.timeSinceStart + std::max(0.0f, seconds)});
}

void Device::RunDueDestroys() {
  if (timedDestroys_.empty()) return;
  // Due entries are moved out first, so the list is no longer being edited when Destroy is called.
  std::vector<TimedDestroy> due;
  std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
    if (t.object.expired()) return true;
    if (t.due > clock_.timeSinceStart) return false;
    due.push_back(t);
    return true;
  });
  for (auto& t : due)
    if (auto o = t.object.lock()) world_->Destroy(*o);
}

void Device::Pause(bool paused) {
  Scope scope(*this);
  application_.paused_ = paused;
  world_->BroadcastPause(paused);
  // Saved after the broadcast, so preferences written by pause callbacks are included; resuming
  // does not save.
  if (paused) preferences_->Save();
}

void Device::Quit() {
  Scope scope(*this);
  application_.quitRequested_ = true;
  world_->BroadcastQuit();
  // Follows the quit callbacks for the same reason, to keep what they wrote.
  preferences_->Save();
}

}  // namespace redline
