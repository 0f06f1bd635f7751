/*
 * Copies the kernel's interface list into plain records, then judges them by flags, address bytes
 * and name prefix. Reading and judging are separate steps, so the decision also works on a list
 * built by hand. Nothing is cached between calls.
 */
#include "media/NetworkLink.h"

#include <algorithm>
#include <cstring>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace redline {

namespace {
bool IsMobileData(const std::string& name) {
  for (const char* prefix : {"wwan", "rmnet", "ccmni", "ppp"})
    if (name.starts_with(prefix)) return true;
  return false;
}
}  // namespace

bool NetworkLink::IsUsable(const InterfaceAddress& a) {
  if (!a.up || a.loopback) return false;
  const auto& b = a.bytes;
  if (a.family == InterfaceAddress::Family::IPv4) return !(b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) && b[0] != 127;
  // Fifteen zero bytes followed by 0 or 1 match both :: and ::1.
  const bool unspecifiedOrLoopback = std::all_of(b.begin(), b.begin() + 15, [](unsigned char c) { return c == 0; }) && b[15] <= 1;
  // The mask keeps the second byte's top two bits, so FE80 to FEBF match.
  const bool linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
  return !unspecifiedOrLoopback && !linkLocal;
}

NetworkReachability NetworkLink::FromInterfaces(const std::vector<InterfaceAddress>& addresses) {
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const InterfaceAddress& a : addresses) {
    if (!IsUsable(a)) continue;
    // A local network settles the answer at once; mobile data is only noted, since a later entry
    // may be local.
    if (!IsMobileData(a.name)) return NetworkReachability::ViaLocalArea;
    best = NetworkReachability::ViaCarrierData;
  }
  return best;
}

std::vector<InterfaceAddress> NetworkLink::OperatingSystemInterfaces() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  // A failed read gives an empty list, which FromInterfaces reports as NotReachable.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr, so this must precede reading sa_family.
    if (!i->ifa_addr || !i->ifa_name) continue;
    InterfaceAddress a;
    a.name = i->ifa_name;
    a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    a.loopback = i->ifa_flags & IFF_LOOPBACK;
    if (i->ifa_addr->sa_family == AF_INET) {
      a.family = InterfaceAddress::Family::IPv4;
      std::memcpy(a.bytes.data(), &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, 4);
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      a.family = InterfaceAddress::Family::IPv6;
      std::memcpy(a.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr, 16);
    } else {
      continue;  // link-layer entries carry no address a game can use
    }
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

NetworkReachability NetworkLink::CheckOperatingSystem() { return FromInterfaces(OperatingSystemInterfaces()); }

}  // namespace redline
