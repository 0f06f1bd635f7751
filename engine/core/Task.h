#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Errors.h"

namespace redline {

template <class T = void>
class Task;

namespace detail {

// Who resumes what once a task ends: an awaiting coroutine or a callback, and the component
// it belongs to (dropped instead of run once that component is gone).
struct Continuation {
  std::coroutine_handle<> handle;
  std::function<void()> callback;
  std::weak_ptr<Component> owner;
  bool owned = false;
};

// The main-thread side of a device that runs task continuations (step 3 of the frame).
class TaskRunner {
 public:
  void Schedule(Continuation c);
  // Thread-safe: work posted from other threads, run on the main thread at the next drain.
  void Post(std::function<void()> work);
  // Runs posted work and ready continuations until none are left.
  void Drain();
  // Suspended task frames still alive, destroyed when the device goes.
  void Register(std::coroutine_handle<> frame);
  void Unregister(std::coroutine_handle<> frame);
  void Shutdown();
  bool ShuttingDown() const { return shuttingDown_; }

 private:
  void Run(Continuation& c);

  std::vector<Continuation> ready_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::coroutine_handle<>> frames_;
  bool shuttingDown_ = false;
};

// The runner of the current device, if any.
std::shared_ptr<TaskRunner> CurrentTaskRunner();
// The current component (the one whose callback runs now), held weakly.
std::weak_ptr<Component> CurrentOwner(bool& owned);

struct TaskStateBase {
  bool done = false;
  std::exception_ptr error;
  std::vector<Continuation> continuations;
  std::weak_ptr<TaskRunner> runner;

  TaskStateBase() : runner(CurrentTaskRunner()) {}
  // Marks the task ended and hands its continuations to the runner (or runs them at once
  // when there is no device). A second completion is ignored.
  void Complete();
  void Fail(std::exception_ptr e) {
    if (done) return;
    error = std::move(e);
    Complete();
  }
  void Await(Continuation c) {
    if (done) {
      auto r = runner.lock();
      if (r) r->Schedule(std::move(c));
      return;
    }
    continuations.push_back(std::move(c));
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
  void Succeed(T v) {
    if (done) return;
    value.emplace(std::move(v));
    Complete();
  }
};

template <>
struct TaskState<void> : TaskStateBase {
  void Succeed() {
    if (done) return;
    Complete();
  }
};

template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Continuation c;
    c.handle = h;
    if constexpr (requires { h.promise().owner; }) {
      c.owner = h.promise().owner;
      c.owned = h.promise().owned;
    }
    state->Await(std::move(c));
  }
  decltype(auto) await_resume() const {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return T(*state->value);
  }
};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::weak_ptr<Component> owner;
  bool owned = false;
  std::shared_ptr<TaskRunner> runner = CurrentTaskRunner();

  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->Fail(std::current_exception()); }
};

// A task belongs to the component whose member coroutine it is; a free coroutine belongs to
// the component whose callback is running when it starts.
template <class First>
std::weak_ptr<Component> OwnerOf(First& first, bool& owned) {
  using Plain = std::remove_cvref_t<First>;
  if constexpr (std::is_base_of_v<Component, Plain>) {
    owned = true;
    return const_cast<Plain&>(first).weak_from_this();
  } else {
    return CurrentOwner(owned);
  }
}

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  TaskPromise();
  template <class First, class... Rest>
  explicit TaskPromise(First& first, Rest&...);
  ~TaskPromise();
  Task<T> get_return_object();
  void return_value(T v) { this->state->Succeed(std::move(v)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  TaskPromise();
  template <class First, class... Rest>
  explicit TaskPromise(First& first, Rest&...) {
    owner = OwnerOf(first, owned);
    if (runner) runner->Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
  }
  ~TaskPromise();
  Task<void> get_return_object();
  void return_void() { state->Succeed(); }
};

}  // namespace detail

// An asynchronous operation. As a coroutine it starts at once and runs until its first wait;
// continuations run on the main thread at the device's task step, except that awaiting a task
// that has already ended continues at once. A failure is an exception carried by the task.
template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using State = detail::TaskState<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  static Task FromError(std::exception_ptr error) {
    auto s = std::make_shared<State>();
    s->Fail(std::move(error));
    return Task(s);
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(U value) {
    auto s = std::make_shared<State>();
    s->Succeed(std::move(value));
    return Task(s);
  }
  template <class U = T>
    requires std::is_void_v<U>
  static Task Completed() {
    auto s = std::make_shared<State>();
    s->Succeed();
    return Task(s);
  }

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error; }
  std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }

  // The result of an ended task; rethrows its failure.
  decltype(auto) Result() const {
    if (!state_ || !state_->done) throw PlatformError("task has not ended");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // Runs callback once the task ends (on the main thread), unless owner is gone by then.
  void Then(std::function<void()> callback, const Component* owner = nullptr) const {
    detail::Continuation c;
    c.callback = std::move(callback);
    if (owner) {
      c.owner = const_cast<Component*>(owner)->weak_from_this();
      c.owned = true;
    }
    state_->Await(std::move(c));
  }

  const std::shared_ptr<State>& StateForAwait() const { return state_; }

  auto operator co_await() const noexcept { return detail::TaskAwaiter<T>{state_}; }

 private:
  std::shared_ptr<State> state_;
};

// The producer side of a task that is not a coroutine (service calls, downloads).
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }
  bool IsDone() const { return state_->done; }

  // Main thread only. A second completion is ignored.
  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    state_->Succeed(std::move(value));
  }
  template <class U = T>
    requires std::is_void_v<U>
  void SetResult() {
    state_->Succeed();
  }
  void SetError(std::exception_ptr error) { state_->Fail(std::move(error)); }

  // From any thread: the completion happens on the main thread at the next task step.
  template <class U = T>
    requires(!std::is_void_v<U>)
  void PostResult(U value) const {
    Post([s = state_, v = std::move(value)]() mutable { s->Succeed(std::move(v)); });
  }
  template <class U = T>
    requires std::is_void_v<U>
  void PostResult() const {
    Post([s = state_] { s->Succeed(); });
  }
  void PostError(std::exception_ptr error) const {
    Post([s = state_, e = std::move(error)] { s->Fail(e); });
  }

 private:
  void Post(std::function<void()> work) const {
    if (auto r = state_->runner.lock()) r->Post(std::move(work));
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
TaskPromise<T>::TaskPromise() {
  this->owner = CurrentOwner(this->owned);
  if (this->runner) this->runner->Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

template <class T>
template <class First, class... Rest>
TaskPromise<T>::TaskPromise(First& first, Rest&...) {
  this->owner = OwnerOf(first, this->owned);
  if (this->runner) this->runner->Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

template <class T>
TaskPromise<T>::~TaskPromise() {
  if (this->runner) this->runner->Unregister(std::coroutine_handle<TaskPromise>::from_promise(*this));
  if (!this->state->done) this->state->Fail(std::make_exception_ptr(TaskCancelledError()));
}

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(this->state);
}

inline TaskPromise<void>::TaskPromise() {
  owner = CurrentOwner(owned);
  if (runner) runner->Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

inline TaskPromise<void>::~TaskPromise() {
  if (runner) runner->Unregister(std::coroutine_handle<TaskPromise>::from_promise(*this));
  if (!state->done) state->Fail(std::make_exception_ptr(TaskCancelledError()));
}

inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(state); }

}  // namespace detail
}  // namespace redline
