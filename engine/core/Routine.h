/*
 * Turns a coroutine into work that advances only when its holder resumes it. A co_await in the
 * body goes through an await_transform overload, which, unless the awaited thing is already done,
 * leaves a description of the wait in the promise; the scheduler polls that and resumes the
 * coroutine once it is due. The coroutine frame has one owner at a time, first the Routine and,
 * after Release(), the scheduler. RoutineState is shared with the handles and outlives the frame,
 * so a handle can still be queried after the coroutine is gone.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "core/Task.h"

namespace redline {

// Waits a timed routine can co_await.
struct WaitSeconds {       // game time; stands still while the time scale is 0
  float seconds;
};
struct WaitRealSeconds {   // real time
  float seconds;
};
struct NextFrame {};
struct WaitUntil {         // a condition polled once per frame
  std::function<bool()> ready;
};

namespace detail {
struct RoutineState {
  bool finished = false;
  bool stopRequested = false;
};

struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Condition } kind = Kind::None;
  // An absolute clock reading, not a duration: WaitSeconds{2} begun at game time 10.5 stores 12.5.
  double until = 0.0;
  // The frame in which the wait began; timed and next-frame waits are due only in a later one.
  std::int64_t afterFrame = 0;
  std::function<bool()> ready;
};
}  // namespace detail

class RoutineHandle;

// A timed routine: a coroutine stepped once per frame by its device, owned by the component
// that started it. A wait of zero or fewer seconds still suspends for one frame.
class Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Staying suspended at the end keeps the frame alive, so done() and the stored error can still
    // be read; whoever holds the handle must then destroy it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
    auto await_transform(const RoutineHandle& other);
    template <class T>
    auto await_transform(const Task<T>& task);
    template <class T>
    auto await_transform(Task<T>&& task) {
      return await_transform(static_cast<const Task<T>&>(task));
    }
    std::suspend_always await_transform(WaitUntil w);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Names a started routine. Stop() is safe on a finished one; co_await waits for its end.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const { return state_ && !state_->finished && !state_->stopRequested; }
  // An empty handle counts as finished, so awaiting one continues without suspending.
  bool IsFinished() const { return !state_ || state_->finished || state_->stopRequested; }
  void Stop() {
    // Only raises a flag. The scheduler destroys the frame later, which lets a routine stop itself
    // while it is running.
    if (state_) state_->stopRequested = true;
  }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

inline auto Routine::promise_type::await_transform(const RoutineHandle& other) {
  struct Awaiter {
    RoutineHandle other;
    promise_type& promise;
    bool await_ready() const noexcept { return other.IsFinished(); }
    void await_suspend(std::coroutine_handle<>) {
      // Setting kind and ready is enough, because a Condition wait ignores until and afterFrame.
      promise.wait.kind = detail::RoutineWait::Kind::Condition;
      promise.wait.ready = [o = other] { return o.IsFinished(); };
    }
    void await_resume() const noexcept {}
  };
  return Awaiter{other, *this};
}

template <class T>
auto Routine::promise_type::await_transform(const Task<T>& task) {
  struct Awaiter {
    Task<T> task;
    promise_type& promise;
    bool await_ready() const noexcept { return task.IsDone(); }
    void await_suspend(std::coroutine_handle<>) {
      promise.wait.kind = detail::RoutineWait::Kind::Condition;
      promise.wait.ready = [t = task] { return t.IsDone(); };
    }
    decltype(auto) await_resume() const {
      if constexpr (std::is_void_v<T>) {
        task.Result();
      } else {
        // Builds a separate T, so the awaiting code gets its own value and not a reference into
        // the task.
        return T(task.Result());
      }
    }
  };
  return Awaiter{task, *this};
}

}  // namespace redline
