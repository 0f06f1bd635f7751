/*
 * Runs routines from two places: Start() carries a new one to its first wait at once, and Step()
 * resumes the listed ones whose wait is due. Both go through Resume(), after which the promise
 * holds a fresh wait or Finish() has destroyed the frame. Stopping only sets a flag, and the list
 * is compacted at the end of Step(), so indexes stay valid while routine code runs.
 */
#include "core/RoutineScheduler.h"

#include "core/Device.h"
#include "core/ErrorReporting.h"
#include "core/SceneObject.h"

namespace redline {

using Kind = detail::RoutineWait::Kind;

namespace {
DeviceClock& ClockOfCurrent() { return Device::Current().Clock(); }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const DeviceClock& c = ClockOfCurrent();
  // With WaitSeconds{0} at frame 100 the target time is already reached, but the stored frame
  // holds the routine back until frame 101.
  wait = {Kind::GameTime, c.timeSinceStart + w.seconds, c.frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  const DeviceClock& c = ClockOfCurrent();
  wait = {Kind::RealTime, c.realTime + w.seconds, c.frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {Kind::NextFrame, 0.0, ClockOfCurrent().frameCount, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {Kind::Condition, 0.0, ClockOfCurrent().frameCount, std::move(w.ready)};
  return {};
}

RoutineScheduler::~RoutineScheduler() { Shutdown(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto state = std::make_shared<detail::RoutineState>();
  auto handle = routine.Release();
  if (!handle) {
    state->finished = true;
    return RoutineHandle(state);
  }
  if (!owner.Object().ActiveInHierarchy() || owner.Object().IsDestroyRequested()) {
    handle.destroy();
    state->finished = true;
    Device::Current().Logs().Error("Routine of " + owner.TypeName() +
                                   " couldn't be started because the object is inactive");
    return RoutineHandle(state);
  }
  Entry e{handle, state, owner.weak_from_this(), &owner};
  // The entry joins the list only after its first run, so a routine that ends without waiting is
  // never listed.
  if (Resume(e)) entries_.push_back(std::move(e));
  return RoutineHandle(state);
}

bool RoutineScheduler::Resume(Entry& e) {
  auto owner = e.owner.lock();
  {
    CurrentComponentScope scope(owner.get());
    // Clears the old wait so that none of it survives into the next one; some awaiters set just
    // part of the struct.
    e.handle.promise().wait = {};
    e.handle.resume();
  }
  if (!e.handle.done()) return true;
  // The error lives in the promise, so it has to be reported before Finish() destroys the frame.
  if (auto error = e.handle.promise().error) ReportCallbackException(owner.get(), "routine", error);
  Finish(e);
  return false;
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.handle) e.handle.destroy();
  e.handle = {};
  e.state->finished = true;
}

void RoutineScheduler::Step() {
  const DeviceClock& c = ClockOfCurrent();
  // Routines started during this pass already ran to their first wait.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle) continue;
    if (e.state->stopRequested || e.owner.expired()) {
      Finish(e);
      continue;
    }
    const auto& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case Kind::None: due = true; break;
      case Kind::NextFrame: due = c.frameCount > w.afterFrame; break;
      case Kind::GameTime: due = c.frameCount > w.afterFrame && c.timeSinceStart >= w.until; break;
      case Kind::RealTime: due = c.frameCount > w.afterFrame && c.realTime >= w.until; break;
      // An empty function counts as met, since calling it would throw.
      case Kind::Condition: due = !w.ready || w.ready(); break;
    }
    if (!due) continue;
    Entry copy = entries_[i];  // resuming may start routines and grow the list
    if (!Resume(copy)) {
      // Resume() cleared only the copy's handle. The listed one now names a destroyed frame and
      // must be nulled, or the sweep below would destroy it again.
      entries_[i].handle = {};
    }
  }
  // Also catches routines that were stopped, or lost their owner, after their turn in this pass.
  std::erase_if(entries_, [](const Entry& e) {
    if (e.handle && (e.state->stopRequested || e.owner.expired())) {
      e.handle.destroy();
      e.state->finished = true;
      return true;
    }
    return !e.handle;
  });
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  // Matching by address works even when the weak owner pointer has already expired.
  for (Entry& e : entries_)
    if (e.ownerRaw == &owner) e.state->stopRequested = true;
}

void RoutineScheduler::Shutdown() {
  for (Entry& e : entries_)
    if (e.handle) Finish(e);
  entries_.clear();
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_) n += e.handle && !e.state->stopRequested;
  return n;
}

}  // namespace redline
