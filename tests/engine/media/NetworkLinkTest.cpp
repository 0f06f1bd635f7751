// Whether the device has a network link, from the interfaces that are up and their addresses.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "media/NetworkLink.h"

namespace redline {
namespace {

// Builds an interface record from readable text. Only the name "lo" marks it as loopback, whatever
// the address. A mistyped address fails the test here, since inet_pton returns 1 only when it
// could parse the text.
InterfaceAddress Address(const char* name, const char* text, bool up = true) {
  InterfaceAddress a;
  a.name = name;
  a.up = up;
  a.loopback = std::string(name) == "lo";
  // IPv6 text always contains a colon and dotted IPv4 never does, so this is enough to choose the
  // family and the parser.
  const bool v6 = std::string(text).find(':') != std::string::npos;
  a.family = v6 ? InterfaceAddress::Family::IPv6 : InterfaceAddress::Family::IPv4;
  EXPECT_EQ(inet_pton(v6 ? AF_INET6 : AF_INET, text, a.bytes.data()), 1) << text;
  return a;
}

TEST(NetworkLink, AnyInterfaceUpWithAUsableAddressIsANetwork) {
  using R = NetworkReachability;
  const InterfaceAddress loopback4 = Address("lo", "127.0.0.1"), loopback6 = Address("lo", "::1");
  struct Case {
    const char* label;
    std::vector<InterfaceAddress> addresses;
    R expected;
  };
  // The rows fix several rules. An IPv4 link-local address (169.254.x.x) counts as a network, but
  // an IPv6 one (fe80::) does not count alone. Names such as rmnet and wwan mean carrier data.
  // Local area wins even when the mobile interface is listed first. An interface that is down, or
  // has an all-zero address, adds nothing.
  const Case cases[] = {
      {"wifi with IPv4 and a router", {loopback4, Address("wlan0", "192.168.1.20")}, R::ViaLocalArea},
      {"IPv6-only wifi", {loopback4, loopback6, Address("wlan0", "fe80::1c2:3ff:fe44:5566"), Address("wlan0", "2001:db8::20")},
       R::ViaLocalArea},
      {"IPv6 unique-local LAN", {Address("eth0", "fe80::1"), Address("eth0", "fd12:3456::7")}, R::ViaLocalArea},
      {"LAN without a gateway, static address", {loopback4, Address("eth0", "10.0.0.7")}, R::ViaLocalArea},
      {"LAN without DHCP, IPv4 link-local", {Address("eth0", "169.254.10.3"), Address("eth0", "fe80::3")}, R::ViaLocalArea},
      {"mobile data only, IPv6", {loopback6, Address("rmnet_data0", "2a00:1450::9")}, R::ViaCarrierData},
      {"mobile data only, IPv4", {Address("wwan0", "100.64.1.2")}, R::ViaCarrierData},
      {"wifi beats mobile data", {Address("rmnet0", "100.64.1.2"), Address("wlan0", "192.168.1.20")}, R::ViaLocalArea},
      {"truly offline: nothing but loopback", {loopback4, loopback6}, R::NotReachable},
      {"truly offline: no interfaces at all", {}, R::NotReachable},
      {"offline: link up with only the kernel's link-local IPv6", {loopback4, Address("eth0", "fe80::1")}, R::NotReachable},
      {"offline: interfaces down keep their addresses", {Address("wlan0", "192.168.1.20", false), Address("wwan0", "2001:db8::2", false)},
       R::NotReachable},
      {"offline: an unspecified address", {Address("eth0", "0.0.0.0"), Address("eth0", "::")}, R::NotReachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NetworkLink::FromInterfaces(c.addresses), c.expected);
  }
}

TEST(NetworkLink, TheOperatingSystemsInterfacesAreRead) {
  // Whatever this machine has, its loopback is up and never counts on its own.
  const auto all = NetworkLink::OperatingSystemInterfaces();
  // Requires a loopback that is up, which also guards the loop below: with an empty list it would
  // check nothing and pass.
  const bool hasLoopback = std::any_of(all.begin(), all.end(), [](const InterfaceAddress& a) { return a.loopback && a.up; });
  EXPECT_TRUE(hasLoopback);
  for (const InterfaceAddress& a : all)
    if (a.loopback) {
      // Loopback addresses are refused one by one, in either family, so a machine with nothing
      // else counts as offline.
      EXPECT_FALSE(NetworkLink::IsUsable(a)) << a.name;
    }
}

}  // namespace
}  // namespace redline
