// The race's shared clock and finish on two devices: the master fixes the end and every device
// counts to it, a finish leaves 2 s later, the master's finish doubles the time left, time-up
// sends away whoever has not finished, and who may start the clock.
#include "RaceWorld.h"

namespace redline::testing {
namespace {

struct TwoRacers : RaceWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");

  void Race(const std::string& scene = "Track") {
    StartRace({&a, &b}, scene);
    ASSERT_TRUE(net.RunUntil([&] { return Clock(a).timerStarted && Clock(b).timerStarted; }, 30));
    net.Step(1);  // a frame of counting on each
  }
  static bool PanelShown(Device& d) { return Named(d, "winPanel").ActiveSelf(); }
};

TEST_F(TwoRacers, TheMastersEndReachesEveryDeviceAndEachCountsDownToIt) {
  net.Devices().AddSceneText("ShortTrack", TrackScene(70));
  Race("ShortTrack");
  EXPECT_EQ(Clock(a).timerEndTime, Clock(b).timerEndTime);
  EXPECT_GT(Left(a), 69.0f);
  EXPECT_LE(Left(a), 70.0f);
  for (Device* d : {&a, &b}) EXPECT_EQ(Text(*d, "timer"), "Time Left: 01:09") << d->Name();

  ASSERT_TRUE(net.RunUntil([&] { return Left(a) <= 60.5f; }, 600));
  for (Device* d : {&a, &b}) {
    EXPECT_NEAR(Left(*d), 60.5f, 0.05f) << d->Name();
    EXPECT_EQ(Text(*d, "timer"), "Time Left: 01:00") << d->Name();
  }
  ASSERT_TRUE(net.RunUntil([&] { return Left(a) <= 59.5f; }, 100));
  for (Device* d : {&a, &b}) EXPECT_EQ(Text(*d, "timer"), "Time Left: 00:59") << d->Name();
}

TEST_F(TwoRacers, AFinisherWinsLeavesTwoSecondsLaterAndLeavesTheClockAlone) {
  Race();
  const int32_t car = SpawnCar(b, {&a, &b});
  const float end = Clock(a).timerEndTime;
  EXPECT_FALSE(PanelShown(b));

  Enter(b, "Finish", car);
  EXPECT_TRUE(Finished(Net(b).Client().LocalPlayer()));
  EXPECT_TRUE(PanelShown(b));
  EXPECT_EQ(Text(b, "winText"), "You Won!");
  net.Step(5);
  EXPECT_TRUE(FinishedSeenBy(a, b));
  EXPECT_FALSE(PanelShown(a));
  for (Device* d : {&a, &b}) EXPECT_EQ(Clock(*d).timerEndTime, end) << d->Name();

  net.Step(88);  // 1.86 s after the finish
  EXPECT_TRUE(InRoom(b));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(b) == "MainMenu"; }, 20));
  EXPECT_FALSE(InRoom(b));
  EXPECT_EQ(Scene(a), "Track");
  EXPECT_TRUE(InRoom(a));
}

TEST_F(TwoRacers, TheMastersFinishDoublesTheTimeLeftForEveryoneOncePerRace) {
  Race();
  const int32_t car = SpawnCar(a, {&a, &b});
  const float before = Left(a);

  Enter(a, "Finish", car);
  EXPECT_NEAR(Left(a), 2 * before, 0.01f);
  net.Step(3);
  EXPECT_EQ(Clock(b).timerEndTime, Clock(a).timerEndTime);
  EXPECT_NEAR(Left(b), Left(a), 0.05f);

  // Another collider of the same car, another entry: the finish repeats, the doubling does not.
  const float end = Clock(a).timerEndTime;
  Enter(a, "Finish", car);
  EXPECT_EQ(Clock(a).timerEndTime, end);
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "MainMenu"; }, 120));
  EXPECT_TRUE(InRoom(b));
}

// Only the race's first finish doubles: a master who finishes after another player (also one
// who became master when the first finisher left) leaves the clock alone.
TEST_F(TwoRacers, AMasterWhoFinishesAfterAnotherPlayerLeavesTheClockAlone) {
  Race();
  const int32_t carA = SpawnCar(a, {&a, &b});
  const int32_t carB = SpawnCar(b, {&a, &b}, {5, 0, 0});
  const float end = Clock(a).timerEndTime;
  Enter(b, "Finish", carB);
  net.Step(3);
  EXPECT_EQ(Clock(a).timerEndTime, end);
  Enter(a, "Finish", carA);
  net.Step(3);
  for (Device* d : {&a, &b}) EXPECT_EQ(Clock(*d).timerEndTime, end) << d->Name();
}

TEST_F(TwoRacers, TimeUpSendsAwayOnlyThePlayersWhoHaveNotFinished) {
  net.Devices().AddSceneText("Sprint", TrackScene(3));
  Race("Sprint");
  const int32_t car = SpawnCar(b, {&a, &b});
  ASSERT_TRUE(net.RunUntil([&] { return Left(b) <= 1.0f; }, 200));
  Enter(b, "Finish", car);

  ASSERT_TRUE(net.RunUntil([&] { return !Clock(a).timerStarted; }, 100));
  EXPECT_EQ(Text(a, "timer"), "Time Left: 00:00");
  EXPECT_FALSE(InRoom(a));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "MainMenu"; }, 20));

  // The finisher stays until its own leave, 2 s after its finish.
  EXPECT_FALSE(Clock(b).timerStarted);
  EXPECT_EQ(Text(b, "timer"), "Time Left: 00:00");
  EXPECT_TRUE(InRoom(b));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(b) == "MainMenu"; }, 80));
}

TEST_F(TwoRacers, OnlyTheOwnCarOfAnAllowedTemplateFinishes) {
  net.Devices().AddSceneText("Gated", TrackScene(300, R"(, "allowedCarPrefabs": ["RaceCar", null])"));
  Race("Gated");
  WinZone* zone = Harness::Find<WinZone>(a);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->AllowedNames(), std::vector<std::string>{"RaceCar"});

  const int32_t kart = SpawnCar(b, {&a, &b}, {0, 0, 0}, "Kart");
  const int32_t car = SpawnCar(b, {&a, &b}, {5, 0, 0});
  Enter(b, "Finish", kart);
  EXPECT_FALSE(Finished(Net(b).Client().LocalPlayer()));
  EXPECT_FALSE(PanelShown(b));
  EXPECT_EQ(Text(b, "winText"), "");

  // Another player's car entering on this device is that player's business.
  Enter(a, "Finish", car);
  EXPECT_FALSE(Finished(Net(a).Client().LocalPlayer()));
  EXPECT_FALSE(PanelShown(a));

  Enter(b, "Finish", car);
  EXPECT_TRUE(Finished(Net(b).Client().LocalPlayer()));
  EXPECT_EQ(Text(b, "winText"), "You Won!");
}

TEST_F(TwoRacers, OnlyTheMasterStartsTheClock) {
  Race();
  const float end = Clock(a).timerEndTime;
  NetworkView& zoneOnB = *Named(b, "Finish").GetComponent<NetworkView>();
  On(b, [&] { zoneOnB.Call("StartTimerRPC", RemoteTarget::All, 0.0f); });
  net.Step(5);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Clock(*d).timerEndTime, end) << d->Name();
    EXPECT_TRUE(InRoom(*d)) << d->Name();
  }
}

TEST_F(TwoRacers, AnEarlierRaceDecidesNothingInTheNext) {
  // b finished an earlier race and left it while that race's clock still ran; that clock has
  // run out since.
  On(b, [&] {
    WinZone::Clock() = {0.01f, true};
    Net(b).Client().SetPlayerProperties({{std::string(WinZone::FinishedProperty), Value(true)}});
  });
  Race();
  net.Step(5);
  EXPECT_TRUE(InRoom(b));
  EXPECT_EQ(Clock(b).timerEndTime, Clock(a).timerEndTime);
  EXPECT_FALSE(Finished(Net(b).Client().LocalPlayer()));
  EXPECT_FALSE(FinishedSeenBy(a, b));
}

}  // namespace
}  // namespace redline::testing
