#pragma once

namespace redline {

class Collider;

// Whose object touched a pickup. Every device simulates every car, so a pickup pays only for
// this device's own objects: a networked car counts when its view is ours, and an object
// without a view (an offline car, a walker) is this device's by nature.
class LocalOwnership {
 public:
  static bool IsOwnedHere(const Collider& collider);
};

}  // namespace redline
