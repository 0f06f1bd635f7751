#pragma once

#include <string>

#include <gtest/gtest.h>

#include "arena/ArenaTypes.h"
#include "core/prefs/LocalPreferences.h"
#include "driving/PowersCarTypes.h"
#include "garage/CarManager.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "harness/ShippedMedia.h"
#include "net/views/NetTypes.h"
#include "online/services/FakePlayerServices.h"

namespace redline::testing {

// Devices on the in-process room server that read the shipped assets only; over the loopback
// transport unless a fixture asks for real ENet.
struct E2eWorld : ::testing::Test {
  NetHarness net;

  E2eWorld() : E2eWorld(NetLink::Loopback) {}
  explicit E2eWorld(NetLink link) : net(link) {
    static const bool registered = [] {
      RegisterAllTypes();
      RegisterNetTypes();
      RegisterArenaTypes();
      RegisterPowersCarTypes();
      return true;
    }();
    (void)registered;
  }

  // A returning player who owns every car and has selected one.
  Device& Player(const std::string& name, const std::string& car) {
    Device& d = net.AddDevice(name);
    FakePlayerServices::Install(d);
    ShippedMedia::Serve(d);  // the menu's radio and picture
    d.Preferences().SetString("UnlockedCars", "Sedan|Coupe|Roadster");
    d.Preferences().SetString("SelectedCar", car);
    d.Preferences().SetInt("IsFirstTime", 1);
    return d;
  }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
};

}  // namespace redline::testing
