/*
 * Forwards a component's requests to its device: routines and delayed calls are held there with
 * this component as owner, while enable changes go to the world. The device is found through the
 * object's world, or is the current one when there is no world.
 */
#include "core/Component.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/Task.h"
#include "core/World.h"

namespace redline {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }

Device& Component::GetDevice() const {
  if (object_ && object_->GetWorld()) return object_->GetWorld()->GetDevice();
  return Device::Current();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, so the world sees the new value; without a world only the flag
  // changes.
  if (object_ && object_->GetWorld()) object_->GetWorld()->EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && !object_->IsDestroyRequested() && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetDevice().Routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() { GetDevice().Routines().StopOwnedBy(*this); }

// The negative rate marks a call that runs once.
void Component::Invoke(std::string_view method, float seconds) { InvokeRepeating(method, seconds, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float seconds, float rate) {
  Device& d = GetDevice();
  // Due times are absolute game time: 3 seconds asked for at 12 become 15.
  d.Delayed().Add(*this, method, d.Clock().timeSinceStart + seconds, rate);
}

void Component::CancelInvoke(std::string_view method) { GetDevice().Delayed().Cancel(*this, method); }
// An empty name matches every method of this component.
void Component::CancelInvoke() { GetDevice().Delayed().Cancel(*this, ""); }
bool Component::IsInvoking(std::string_view method) const { return GetDevice().Delayed().IsPending(*this, method); }
bool Component::IsInvoking() const { return GetDevice().Delayed().IsPending(*this, ""); }

void Component::RunTask(Task<void> task) {
  if (!task.Valid()) return;
  // The continuation may run after the component is gone, so it holds a weak reference and reports
  // with a null component in that case.
  auto weak = weak_from_this();
  task.Then(
      [task, weak] {
        if (!task.IsFaulted()) return;
        auto self = weak.lock();
        ReportUnhandledTaskError(self.get(), task.Error());
      },
      this);
}

}  // namespace redline
