/*
 * Works out how the device is connected and stores the answer in the application at intervals.
 * Pump decides when to ask; CheckOperatingSystem gathers the running interfaces and the kernel's
 * route table, and FromRouteTable decides from those two inputs alone, without touching the
 * system.
 */
#include "media/ReachabilityMonitor.h"

#include <fstream>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>

#include "core/Device.h"

namespace redline {

ReachabilityMonitor::ReachabilityMonitor(Check check, double intervalSeconds)
    : check_(std::move(check)), interval_(intervalSeconds) {}

void ReachabilityMonitor::Pump(Device& device) {
  const double now = device.Clock().realTime;
  // The negative start value makes the first call check at once. The next time counts from now, so
  // a long frame causes no burst of checks: at interval 2, a check at 2.6 sets the next to 4.6.
  if (nextCheck_ >= 0.0 && now < nextCheck_) return;
  nextCheck_ = now + interval_;
  device.App().SetReachability(check_());
}

NetworkReachability ReachabilityMonitor::FromRouteTable(std::string_view table, const std::set<std::string>& up) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // header
  NetworkReachability best = NetworkReachability::NotReachable;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    if (destination != "00000000" || iface == "lo" || !up.count(iface)) continue;
    const unsigned long f = std::stoul(flags, nullptr, 16);
    if (!(f & 0x1)) continue;  // RTF_UP
    const bool mobile = iface.starts_with("wwan") || iface.starts_with("rmnet") || iface.starts_with("ccmni") ||
                        iface.starts_with("ppp");
    // A local route settles the answer, while a mobile one is only remembered because a later row
    // may be local: wwan0 followed by eth0, both up, gives ViaLocalArea.
    if (!mobile) return NetworkReachability::ViaLocalArea;
    best = NetworkReachability::ViaCarrierData;
  }
  return best;
}

NetworkReachability ReachabilityMonitor::CheckOperatingSystem() {
  std::set<std::string> up;
  ifaddrs* list = nullptr;
  // If this call fails or the route file cannot be read, the set or the table stays empty and the
  // result is NotReachable. An interface listed once per address is merged by the set.
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* i = list; i; i = i->ifa_next)
      if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) up.insert(i->ifa_name);
    freeifaddrs(list);
  }
  std::ifstream routes("/proc/net/route");
  std::stringstream text;
  text << routes.rdbuf();
  return FromRouteTable(text.str(), up);
}

}  // namespace redline
