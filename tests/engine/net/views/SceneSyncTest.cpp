// Scene sync: the master's room-wide load, followers and joiners loading the room's scene, and
// the messages held from the start of such a load until the new scene exists.
#include <gtest/gtest.h>

#include "NetTestWorld.h"

namespace redline::testing {
namespace {

TEST_F(NetWorld, FollowersWithSyncLoadTheMastersSceneAndOthersStay) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c", /*sync=*/false);
  ASSERT_TRUE(net.PutInRoom({&a, &b, &c}, "Room_Test"));
  On(a, [&] { Net(a).LoadSceneForRoom("Arena"); });
  net.Step(6);
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "Arena");
  EXPECT_EQ(b.Scenes().ActiveSceneName(), "Arena");
  EXPECT_EQ(c.Scenes().ActiveSceneName(), "Menu");
  EXPECT_EQ(net.FindRoom("Room_Test")->Scene(), "Arena");

  // A follower's own call is a plain local load: nothing is published.
  On(b, [&] { Net(b).LoadSceneForRoom("Menu"); });
  net.Step(3);
  EXPECT_EQ(b.Scenes().ActiveSceneName(), "Menu");
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "Arena");
  EXPECT_EQ(net.FindRoom("Room_Test")->Scene(), "Arena");
}

TEST_F(NetWorld, MessagesThatArriveWithTheLoadWaitForTheNewScene) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Test"));
  // B's link stalls, so the load and the master's first calls in the new scene reach it in
  // one pump, while its old scene (whose board has the same view id) still stands.
  net.SetPaused(b, true);
  On(a, [&] { Net(a).LoadSceneForRoom("Arena"); });
  net.Step(2);
  ASSERT_EQ(a.Scenes().ActiveSceneName(), "Arena");
  On(a, [&] { View(a, 5)->Call("Hit", RemoteTarget::All, 3); });
  CreateCar(a);
  net.Step(2);
  Journal(b).clear();
  net.SetPaused(b, false);
  ASSERT_TRUE(net.RunUntil([&] { return b.Scenes().ActiveSceneName() == "Arena" && !Net(b).HoldingForSceneLoad(); }, 20));
  net.Step(2);
  EXPECT_TRUE(JournalOf(b, "MenuBoard").empty());
  EXPECT_EQ(JournalOf(b, "ArenaBoard"), (std::vector<std::string>{"created", "first frame", "Hit 3 from 1"}));
  ASSERT_NE(View(b, 1001), nullptr);
  EXPECT_EQ(View(b, 1001)->Object().SceneId(), View(b, 5)->Object().SceneId());
}

TEST_F(NetWorld, ALateJoinerLoadsTheRoomsSceneThenReplaysTheCacheInOrder) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Test"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Arena"));
  SceneObject* car = CreateCar(a);
  ASSERT_NE(car, nullptr);
  NetworkView* carView = car->GetComponent<NetworkView>();
  On(a, [&] {
    carView->Call("Hit", RemoteTarget::AllBuffered, 7);
    View(a, 5)->Call("Hit", RemoteTarget::AllBuffered, 2);
    carView->Call("Say", RemoteTarget::OthersBuffered, std::string("x"));
    carView->Call("Say", RemoteTarget::All, std::string("not kept"));
  });
  net.Step(3);

  Device& c = AddPlayer("c");
  Journal(c).clear();
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Test"));
  ASSERT_TRUE(net.RunUntil([&] { return c.Scenes().ActiveSceneName() == "Arena" && !Net(c).HoldingForSceneLoad(); }, 20));
  net.Step(2);
  // Nothing reached the menu; the car came after the scene, each object had its first frame
  // before its calls, and the calls kept their order.
  for (const std::string& line : JournalOf(c, "MenuBoard")) EXPECT_EQ(line.find("Hit"), std::string::npos) << line;
  EXPECT_EQ(JournalOf(c, "Car(Copy)"), (std::vector<std::string>{"created", "first frame", "Hit 7 from 1", "Say x"}));
  EXPECT_EQ(JournalOf(c, "ArenaBoard"), (std::vector<std::string>{"created", "first frame", "Hit 2 from 1"}));
  EXPECT_EQ(ProbeOf(c, 1001)->value, 7);
  EXPECT_EQ(ProbeOf(c, 5)->value, 2);
}

TEST_F(NetWorld, ARoomWideLoadClearsTheOldScenesCache) {
  Device& a = AddPlayer("a");
  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Test"));
  CreateCar(a);
  On(a, [&] { View(a, 5)->Call("Hit", RemoteTarget::AllBuffered, 2); });
  net.Step(2);
  ASSERT_EQ(net.FindRoom("Room_Test")->Cache().Entries().size(), 2u);
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Arena"));
  EXPECT_TRUE(net.FindRoom("Room_Test")->Cache().Entries().empty());
}

// A car made just before the master's room-wide load reached its owner belongs to the old
// scene: nobody keeps a copy of it, and the owner's cars of the new scene reach everyone.
TEST_F(NetWorld, ACreationFromBeforeTheLoadLeavesNoGhost) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Test"));
  net.SetDelay(b, 0, 0.5);  // b hears of the load late
  On(a, [&] { Net(a).LoadSceneForRoom("Arena"); });
  net.Step(3);
  ASSERT_EQ(b.Scenes().ActiveSceneName(), "Menu");
  ASSERT_NE(CreateCar(b), nullptr);
  ASSERT_TRUE(net.RunUntil([&] { return b.Scenes().ActiveSceneName() == "Arena"; }, 200));
  net.Step(60);
  EXPECT_EQ(View(a, 2001), nullptr);
  EXPECT_EQ(View(b, 2001), nullptr) << "gone with the old scene";
  EXPECT_TRUE(net.FindRoom("Room_Test")->Cache().Entries().empty());

  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Test"));
  ASSERT_TRUE(net.RunUntil([&] { return c.Scenes().ActiveSceneName() == "Arena"; }, 200));
  net.Step(10);
  EXPECT_EQ(View(c, 2001), nullptr);

  ASSERT_NE(CreateCar(b), nullptr);
  EXPECT_TRUE(Arrived(a, 2002, 200));
  EXPECT_TRUE(Arrived(c, 2002, 200));
}

}  // namespace
}  // namespace redline::testing
