/*
 * Keeps pending calls in one list and runs those due by name through the owner's type information.
 * Add refuses names the type did not register as invokable, Cancel only marks entries, and Run
 * erases marked or ownerless ones before and after its loop, so a running call can add or cancel
 * without an erase under way.
 */
#include "core/DelayedCalls.h"

#include <algorithm>

#include "core/Component.h"
#include "core/Device.h"
#include "core/ErrorReporting.h"

namespace redline {

void DelayedCalls::Add(Component& owner, std::string_view method, double due, float rate) {
  if (!owner.GetType().FindInvokable(method)) {
    Device::Current().Logs().Warning("Trying to Invoke method: " + owner.TypeName() + "." + std::string(method) +
                                     " couldn't be called.");
    return;
  }
  entries_.push_back({owner.weak_from_this(), &owner, std::string(method), due, rate, sequence_++});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view method) {
  for (Entry& e : entries_)
    if (e.ownerRaw == &owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view method) const {
  for (const Entry& e : entries_)
    if (!e.cancelled && e.ownerRaw == &owner && !e.owner.expired() && (method.empty() || e.method == method))
      return true;
  return false;
}

void DelayedCalls::Run(double now) {
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || e.owner.expired(); });
  // Due calls in due order; each call may add or cancel others.
  for (;;) {
    // The search restarts after each call because that call may have changed the list.
    Entry* next = nullptr;
    for (Entry& e : entries_)
      if (!e.cancelled && e.due <= now && !e.owner.expired() &&
          (!next || e.due < next->due || (e.due == next->due && e.sequence < next->sequence)))
        next = &e;
    if (!next) break;
    auto owner = next->owner.lock();
    // Name and owner are held locally, since an Add during the call can reallocate entries_ and
    // leave next dangling.
    const std::string method = next->method;
    if (next->rate > 0.0f) {
      // Rescheduled before the call, so the method can cancel its own repeat. A late frame catches
      // up: due 1.0, rate 0.5 and now 2.1 run it at 1.0, 1.5 and 2.0, leaving 2.5.
      next->due += next->rate;
      next->sequence = sequence_++;
    } else {
      next->cancelled = true;
    }
    const auto* fn = owner->GetType().FindInvokable(method);
    Component* c = owner.get();
    RunGuarded(c, method.c_str(), [&] { (*fn)(*c); });
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || e.owner.expired(); });
}

}  // namespace redline
