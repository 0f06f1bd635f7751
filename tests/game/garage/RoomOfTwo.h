#pragma once

// Two devices, a and b, in one room of the in-process room server, following a's scene loads.
#include <gtest/gtest.h>

#include <string>

#include "garage/GarageTypes.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"

namespace redline::testing {

struct RoomOfTwo : ::testing::Test {
  NetHarness net{HarnessOptions::Fixed(0.1f)};
  Device& a = net.AddDevice("a");
  Device& b = net.AddDevice("b");

  RoomOfTwo() {
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterGarageTypes();
      return true;
    }();
    (void)registered;
    net.Devices().AddSceneText("Lobby", R"({"objects": []})");
  }
  // Both in the room, then a loads the scene for it.
  void StartMatch(const std::string& scene = "Match") {
    for (Device* d : {&a, &b}) {
      net.Devices().LoadScene(*d, "Lobby");
      NetHarness::Net(*d).EnableAutomaticSceneSync();
    }
    ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room"));
    ASSERT_TRUE(net.LoadSceneForRoom(a, scene));
  }
};

}  // namespace redline::testing
