#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Application.h"

namespace redline {

// One address of a network interface, as the operating system lists it.
struct InterfaceAddress {
  enum class Family { IPv4, IPv6 };

  std::string name;
  bool up = false;  // administratively up and running (a carrier, an associated radio)
  bool loopback = false;
  Family family = Family::IPv4;
  std::array<unsigned char, 16> bytes{};  // the first 4 for IPv4, in network order
};

// Whether the device has a network link: "no network" means neither mobile data nor a local
// network. Any interface that is up with a usable address, IPv4 or IPv6, counts, with or
// without a default route: an IPv6-only link has no IPv4 route, and a local network without
// a gateway still carries the players' embedded servers. This tests the link, not a server.
class NetworkLink {
 public:
  // Mobile data (wwan, rmnet, ccmni, ppp interfaces) when that is all there is; a local
  // network wins over it.
  static NetworkReachability FromInterfaces(const std::vector<InterfaceAddress>& addresses);
  // Loopback, unspecified and IPv6 link-local addresses say nothing: the kernel gives every
  // interface that is up an fe80:: address, peer or none. IPv4 link-local (169.254/16) is
  // given only on a link that has no DHCP server, and serves a local game there.
  static bool IsUsable(const InterfaceAddress& address);
  // The operating system's interfaces, read now.
  static std::vector<InterfaceAddress> OperatingSystemInterfaces();
  static NetworkReachability CheckOperatingSystem();
};

}  // namespace redline
