#pragma once

#include "core/Component.h"

namespace redline {

// Base of components that belong to a networked object. The multiplayer library gives it its
// network side (the object's view, ownership, remote calls); here it is a plain component.
class NetworkedComponent : public Component {};

// Who hears the multiplayer service's reports. Only enabled targets are listed, in the order
// they were enabled.
class NetworkCallbackTargets {
 public:
  void Add(Component& target);
  void Remove(const Component& target);
  // Live, enabled targets in registration order.
  std::vector<Component*> Snapshot() const;

 private:
  std::vector<std::weak_ptr<Component>> targets_;
};

// A networked component that receives the service's callbacks while it is enabled: it joins
// the device's NetworkCallbackTargets on enable and leaves on disable. Not every such component
// sits on an object with a view, so it needs none.
class NetworkCallbacksComponent : public NetworkedComponent {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace redline
