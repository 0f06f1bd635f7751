// The intro fly-in on every device of a room, started by the master's buffered call.
#include <gtest/gtest.h>

#include <string>

#include "core/Objects.h"
#include "driving/DrivingTypes.h"
#include "driving/IntroCamera.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"

namespace redline::testing {
namespace {

// Plays an intro camera's flight on the devices of a simulated room and checks its pose and its
// removal frame by frame. MatchScene writes the scene with the given flight time, and the fixture
// registers it twice, as "Match" with 1 s and as "Jump" with 0 s. Players start in "Lobby" and
// must be in the room before the master loads a scene for it. The tests then step time and look
// the camera up by name, where null means it has been removed or its scene is not there yet.
std::string MatchScene(float moveDuration) {
  return R"({"objects": [
    {"id": "start", "name": "Start", "position": [0, 10, -20]},
    {"id": "end", "name": "End", "position": [0, 2, -6], "rotation": [20, 0, 0]},
    {"name": "IntroCam", "components": [{"type": "NetworkView", "fields": {"viewId": 7}},
      {"type": "IntroCamera", "fields": {"startPoint": {"object": "start"}, "endPoint": {"object": "end"},
                                         "moveDuration": )" +
         std::to_string(moveDuration) + "}}]}]}";
}

// Frames of 0.25 s; a flight of 1 s is four frames.
struct Intro : ::testing::Test {
  NetHarness net{HarnessOptions::Fixed(0.25f)};

  Intro() {
    // A static local is initialised once in the process, so the types are registered a single time
    // although the fixture is built anew for every test.
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterDrivingTypes();
      return true;
    }();
    (void)registered;
    net.Devices().AddSceneText("Lobby", R"({"objects": []})");
    net.Devices().AddSceneText("Match", MatchScene(1.0f));
    net.Devices().AddSceneText("Jump", MatchScene(0.0f));
  }
  Device& Player(const char* name) { return net.AddPlayer(name, "Lobby"); }
  static SceneObject* Camera(Device& d) { return Harness::FindObject(d, "IntroCam"); }
  // Looks the camera up without a null check, so call it only while the camera exists on that
  // device.
  static Vector3 At(Device& d) { return Camera(d)->GetTransform().Position(); }
  // The buffered calls that start the fly-in.
  static int StartCalls(NetHarness& net, Device& d) {
    int n = 0;
    for (const auto& call : net.OutgoingCalls(d))
      n += call.method == "StartIntroCamera" && call.target == RemoteTarget::AllBuffered;
    return n;
  }
};

TEST_F(Intro, TheMastersBufferedCallFliesEveryDeviceFromStartToEndThenRemovesTheCamera) {
  Device& a = Player("a");
  Device& b = Player("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Match"));
  EXPECT_EQ(StartCalls(net, a), 1);
  EXPECT_EQ(StartCalls(net, b), 0) << "only the master sends it";
  // RunUntil stops as soon as the flight is seen running, which is what lets the next check ask
  // for the exact start pose.
  ASSERT_TRUE(net.RunUntil([&] { return Harness::Find<IntroCamera>(b)->IsRunning(); }, 20));
  EXPECT_EQ(At(b), Vector3(0, 10, -20)) << "the flight's first frame is the start pose";

  // Two frames are 0.5 s, half of the flight. Only a place strictly between the two ends is asked
  // for, which leaves the shape of the movement open.
  net.Step(2);
  const Vector3 mid = At(b);
  EXPECT_GT(mid.z, -20.0f);
  EXPECT_LT(mid.z, -6.0f);
  ASSERT_TRUE(net.RunUntil([&] { return At(b) == Vector3(0, 2, -6); }, 10)) << "the end pose exactly";
  // Three frames are 0.75 s, still inside the one-second hold; the two after them make 1.25 s,
  // when the camera must be gone.
  net.Step(3);
  EXPECT_NE(Camera(b), nullptr) << "held for a second";
  net.Step(2);
  EXPECT_EQ(Camera(a), nullptr);
  EXPECT_EQ(Camera(b), nullptr);
}

TEST_F(Intro, ALateJoinerRunsTheFlyInFromTheStartAndASecondCallIsIgnored) {
  Device& a = Player("a");
  ASSERT_TRUE(net.PutInRoom({&a}, "Room"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Match"));
  // Twelve frames are 3 s, more than the 1 s flight and the 1 s hold together, so the first
  // player's camera is gone before the second player joins.
  net.Step(12);
  EXPECT_EQ(Camera(a), nullptr);

  Device& c = Player("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room"));
  // The camera is tested first because the joining device has none until the scene has loaded
  // there, and Find's result is used without a check.
  ASSERT_TRUE(net.RunUntil([&] { return Camera(c) && Harness::Find<IntroCamera>(c)->IsRunning(); }, 40));
  EXPECT_EQ(At(c), Vector3(0, 10, -20));
  net.Step(2);
  const Vector3 before = At(c);
  // Sent during the flight, 0.5 s in. A restart would put z back at -20, below the value noted
  // before, and fail the check that follows.
  net.Devices().With(c, [&] { NetworkView::Of(*Harness::Find<IntroCamera>(c))->Call("StartIntroCamera", RemoteTarget::All); });
  net.Step();
  EXPECT_GT(At(c).z, before.z) << "the flight goes on rather than starting again";
}

// The buffered call belongs to the room: the master that sent it may be gone by the time a
// player joins.
TEST_F(Intro, APlayerWhoJoinsAfterTheSendingMasterLeftStillFliesIn) {
  Device& a = Player("a");
  Device& b = Player("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Match"));
  ASSERT_TRUE(net.RunUntil([&] { return Camera(b) == nullptr; }, 40)) << "b flew in and removed its camera";
  net.On(a, [&] { NetHarness::Net(a).Client().LeaveRoom(); });
  // The new player joins only once the room has passed to b, so the sender of the call is
  // certainly no longer the master.
  ASSERT_TRUE(net.RunUntil([&] { return NetHarness::Net(b).Client().IsMaster(); }, 40));

  Device& c = Player("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room"));
  ASSERT_TRUE(net.RunUntil([&] { return Camera(c) && Harness::Find<IntroCamera>(c)->IsRunning(); }, 40));
  EXPECT_EQ(At(c), Vector3(0, 10, -20));
  ASSERT_TRUE(net.RunUntil([&] { return Camera(c) == nullptr; }, 40)) << "the fly-in ran to its end";
  // Becoming master does not make b send the call again, so the new player's flight can only have
  // come from the call the room kept.
  EXPECT_EQ(StartCalls(net, b) + StartCalls(net, c), 0) << "only the first master ever sent it";
}

TEST_F(Intro, AZeroDurationJumpsToTheEndAndHoldsASecond) {
  Device& a = Player("a");
  ASSERT_TRUE(net.PutInRoom({&a}, "Room"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Jump"));
  ASSERT_TRUE(net.RunUntil([&] { return At(a) == Vector3(0, 2, -6); }, 10));
  // The hold is the same as after a real flight: still there at 0.75 s, gone at 1.25 s.
  net.Step(3);
  EXPECT_NE(Camera(a), nullptr);
  net.Step(2);
  EXPECT_EQ(Camera(a), nullptr);
}

}  // namespace
}  // namespace redline::testing
