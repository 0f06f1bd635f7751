#pragma once

#include <exception>
#include <string>
#include <utility>

namespace redline {

class Component;

// Logs an error that escaped a callback, at error level on the current device, naming the
// component's class (when there is one) and the callback.
void ReportCallbackError(const Component* component, const char* callback, const std::string& what);
// Same for an exception object; a cancelled task is not reported.
void ReportCallbackException(const Component* component, const char* callback, std::exception_ptr error);

// Logs a failure that escaped a task nobody awaited (a fire-and-forget task or a start-up
// routine) as unhandled; a cancelled task is not reported.
void ReportUnhandledTaskError(const Component* component, std::exception_ptr error);

// Makes the component the current one (tasks started now belong to it) for a scope.
class CurrentComponentScope {
 public:
  explicit CurrentComponentScope(Component* component);
  ~CurrentComponentScope();
  CurrentComponentScope(const CurrentComponentScope&) = delete;
  CurrentComponentScope& operator=(const CurrentComponentScope&) = delete;

 private:
  Component* previous_;
};

// Runs f at a callback boundary: any error is reported and swallowed. Returns false on error.
template <class F>
bool RunGuarded(Component* component, const char* callback, F&& f) noexcept {
  CurrentComponentScope scope(component);
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ReportCallbackException(component, callback, std::current_exception());
    return false;
  }
}

}  // namespace redline
