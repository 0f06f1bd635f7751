/*
 * Turns errors that escape callbacks and tasks into error lines in the current device's log. The
 * exception reporters pass the error through Describe, which yields its text or marks it as
 * cancelled, and a cancelled one is dropped. The scope class keeps a per-thread current component,
 * which CurrentOwner hands out as a weak pointer.
 */
#include "core/ErrorReporting.h"

#include <memory>

#include "core/Component.h"
#include "core/Device.h"
#include "core/Errors.h"

namespace redline {
namespace {
thread_local Component* currentComponent = nullptr;

std::string Describe(std::exception_ptr error, bool& cancelled) {
  cancelled = false;
  try {
    std::rethrow_exception(error);
  } catch (const TaskCancelledError&) {
    // TaskCancelledError is itself a std::exception, so its handler must stay ahead of the general
    // one.
    cancelled = true;
    return {};
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void WriteError(const std::string& line) {
  // Without a current device the line is dropped. Device::Current() would throw here, and inside
  // the noexcept RunGuarded that would end the process.
  if (Device* d = Device::CurrentOrNull()) d->Logs().Error(line);
}
}  // namespace

void ReportCallbackError(const Component* component, const char* callback, const std::string& what) {
  std::string line = "Error in ";
  if (component) line += component->TypeName() + ".";
  line += callback;
  line += ": ";
  line += what;
  WriteError(line);
}

void ReportCallbackException(const Component* component, const char* callback, std::exception_ptr error) {
  bool cancelled = false;
  const std::string what = Describe(error, cancelled);
  if (!cancelled) ReportCallbackError(component, callback, what);
}

void ReportUnhandledTaskError(const Component* component, std::exception_ptr error) {
  bool cancelled = false;
  const std::string what = Describe(error, cancelled);
  if (cancelled) return;
  std::string line = "Unhandled error";
  if (component) line += " in " + component->TypeName();
  line += ": " + what;
  WriteError(line);
}

CurrentComponentScope::CurrentComponentScope(Component* component) : previous_(currentComponent) {
  currentComponent = component;
}

// Putting back the previous component, not null, lets guarded calls nest.
CurrentComponentScope::~CurrentComponentScope() { currentComponent = previous_; }

namespace detail {
std::weak_ptr<Component> CurrentOwner(bool& owned) {
  // Tells having no component apart from having one whose weak pointer is empty.
  owned = currentComponent != nullptr;
  return currentComponent ? currentComponent->weak_from_this() : std::weak_ptr<Component>();
}
}  // namespace detail

}  // namespace redline
