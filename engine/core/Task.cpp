/*
 * Delivers the continuations of ended tasks. Complete moves them to the runner's ready list, and
 * Drain alternates between work posted by other threads and that list until both are empty. Only
 * the posted list is guarded by the mutex; the ready and frame lists belong to the main thread.
 */
#include "core/Task.h"

#include <algorithm>

#include "core/Device.h"
#include "core/ErrorReporting.h"

namespace redline::detail {

std::shared_ptr<TaskRunner> CurrentTaskRunner() {
  Device* d = Device::CurrentOrNull();
  return d ? d->Tasks() : nullptr;
}

void TaskStateBase::Complete() {
  done = true;
  // Swapped out first, so the loop runs over a list that resumed code can't change.
  std::vector<Continuation> ready;
  ready.swap(continuations);
  auto r = runner.lock();
  for (auto& c : ready) {
    if (r) {
      if (!r->ShuttingDown()) r->Schedule(std::move(c));
    } else if (c.handle) {
      c.handle.resume();
    } else if (c.callback) {
      c.callback();
    }
  }
}

void TaskRunner::Schedule(Continuation c) { ready_.push_back(std::move(c)); }

void TaskRunner::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  if (!shuttingDown_) posted_.push_back(std::move(work));
}

void TaskRunner::Run(Continuation& c) {
  std::shared_ptr<Component> owner;
  if (c.owned) {
    owner = c.owner.lock();
    if (!owner) {
      // Its component is gone: the awaiting coroutine is dropped, not resumed.
      if (c.handle) c.handle.destroy();
      return;
    }
  }
  if (c.handle) {
    CurrentComponentScope scope(owner.get());
    c.handle.resume();  // the task's promise catches what the body throws
  } else if (c.callback) {
    RunGuarded(owner.get(), "task continuation", [&] { c.callback(); });
  }
}

void TaskRunner::Drain() {
  // The limit stops continuations that keep scheduling more from holding the frame forever;
  // leftovers wait for the next call.
  for (int round = 0; round < 100000; ++round) {
    std::vector<std::function<void()>> posted;
    {
      std::lock_guard lock(postedMutex_);
      // Taken under the lock but run outside it, since work that calls Post would lock the same
      // mutex again.
      posted.swap(posted_);
    }
    for (auto& work : posted) RunGuarded(nullptr, "task completion", work);
    if (ready_.empty()) {
      std::lock_guard lock(postedMutex_);
      if (posted_.empty()) return;
      continue;
    }
    std::vector<Continuation> batch;
    batch.swap(ready_);
    for (auto& c : batch) Run(c);
  }
}

void TaskRunner::Register(std::coroutine_handle<> frame) { frames_.push_back(frame); }

void TaskRunner::Unregister(std::coroutine_handle<> frame) {
  auto it = std::find(frames_.rbegin(), frames_.rend(), frame);
  // A reverse iterator's base is one past its element, hence the step before converting.
  if (it != frames_.rend()) frames_.erase(std::next(it).base());
}

void TaskRunner::Shutdown() {
  {
    std::lock_guard lock(postedMutex_);
    // Set before frames are destroyed: their promises fail unfinished tasks, and Complete then
    // drops the continuations instead of scheduling them.
    shuttingDown_ = true;
    posted_.clear();
  }
  ready_.clear();
  // Frames still suspended would leak; destroying one unregisters it.
  while (!frames_.empty()) {
    auto frame = frames_.back();
    frame.destroy();
    if (!frames_.empty() && frames_.back() == frame) frames_.pop_back();
  }
}

}  // namespace redline::detail
