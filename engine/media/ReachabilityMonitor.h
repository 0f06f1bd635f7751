#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/Application.h"
#include "core/DeviceSystem.h"

namespace redline {

// Keeps the device's network reachability current: asks a check every few seconds of real
// time (and on the first frame) and writes the answer into the Application. The real check
// asks the operating system; tests pass their own.
class ReachabilityMonitor : public DeviceSystem {
 public:
  using Check = std::function<NetworkReachability()>;

  explicit ReachabilityMonitor(Check check = &CheckOperatingSystem, double intervalSeconds = 2.0);

  void Pump(Device& device) override;

  // A non-loopback interface that is up and carries the default route: reachable; through a
  // mobile-data interface (wwan, rmnet, ccmni, ppp) that counts as carrier data.
  static NetworkReachability CheckOperatingSystem();
  // The same decision from a Linux route table (/proc/net/route) and the interfaces up.
  static NetworkReachability FromRouteTable(std::string_view routeTable, const std::set<std::string>& interfacesUp);

 private:
  Check check_;
  double interval_;
  double nextCheck_ = -1.0;
};

}  // namespace redline
