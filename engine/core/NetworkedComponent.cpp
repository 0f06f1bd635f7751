/*
 * Keeps a per-device list of weak pointers to components that want network callbacks; components
 * join and leave it as they are enabled and disabled.
 */
#include "core/NetworkedComponent.h"

#include "core/Device.h"

namespace redline {

void NetworkCallbackTargets::Add(Component& target) {
  // Removing first prevents duplicates; adding again moves the target to the end.
  Remove(target);
  targets_.push_back(target.weak_from_this());
}

void NetworkCallbackTargets::Remove(const Component& target) {
  std::erase_if(targets_, [&](const std::weak_ptr<Component>& w) {
    auto t = w.lock();
    // Expired entries are swept out too.
    return !t || t.get() == &target;
  });
}

// The pointers don't own their targets.
std::vector<Component*> NetworkCallbackTargets::Snapshot() const {
  std::vector<Component*> out;
  for (const auto& w : targets_)
    if (auto t = w.lock(); t && t->IsActiveAndEnabled()) out.push_back(t.get());
  return out;
}

void NetworkCallbacksComponent::OnEnabled() { GetDevice().Slot<NetworkCallbackTargets>().Add(*this); }

void NetworkCallbacksComponent::OnDisabled() { GetDevice().Slot<NetworkCallbackTargets>().Remove(*this); }

}  // namespace redline
