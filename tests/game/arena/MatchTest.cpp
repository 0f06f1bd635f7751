// Whole battles on several devices: the bars, the result, the win count and the master's
// return of the room to "MainMenu"; late joiners, the double knock-out, and who may call what.
#include "ArenaWorld.h"

namespace redline::testing {
namespace {

struct Battle : ArenaWorld {
  // The blow that takes the struck car from 20 to 0.
  void FinalBlow(Device& striker, int32_t car, int32_t struck) {
    striker.GetRandom().InjectInt(20);
    Hit(striker, car, struck, 12.0f);
    net.Step(5);
  }
  static float Bar(Device& d, const std::string& slider) {
    return Widget<Slider>(d, slider).Value();
  }
  // The return comes 3 s of game time after the master's result, and not before.
  void ExpectReturnToMenu(const std::vector<Device*>& players) {
    net.Step(130);  // 2.6 s of the wait, plus the 0.1 s since the blow
    for (Device* d : players) EXPECT_EQ(Scene(*d), "Arena") << d->Name();
    EXPECT_TRUE(net.RunUntil(
        [&] {
          for (Device* d : players)
            if (Scene(*d) != "MainMenu") return false;
          return true;
        },
        30));
    for (Device* d : players) EXPECT_TRUE(Net(*d).Client().InRoom()) << d->Name();
  }
};

struct TwoPlayers : Battle {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
};

TEST_F(TwoPlayers, FiveHardHitsEndTheMatchAndTheMasterTakesTheRoomBack) {
  StartMatch({&a, &b});
  std::vector<int32_t> cars = CreateCars({&a, &b});
  net.Step(5);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Text(*d, "myText"), "Your Power: 100") << d->Name();
    EXPECT_EQ(Text(*d, "opponentText"), "Opponent Power: 100") << d->Name();
    EXPECT_FALSE(ResultShown(*d));
  }

  HitRepeatedly(a, cars[0], cars[1], 20, 4);
  EXPECT_EQ(Text(b, "myText"), "Your Power: 20");
  EXPECT_EQ(Bar(b, "mySlider"), 20.0f);
  EXPECT_EQ(Text(a, "opponentText"), "Opponent Power: 20");
  EXPECT_EQ(Text(a, "myText"), "Your Power: 100");

  FinalBlow(a, cars[0], cars[1]);
  EXPECT_EQ(Text(b, "result"), "YOU LOSE ");
  EXPECT_EQ(Text(a, "result"), "YOU WIN ");
  EXPECT_TRUE(ResultShown(a));
  EXPECT_TRUE(ResultShown(b));
  EXPECT_EQ(Text(b, "myText"), "Your Power: 0");
  for (Device* d : {&a, &b}) EXPECT_TRUE(Health(*d, cars[1])->IsDead()) << d->Name();
  EXPECT_EQ(Wins(a), 1);
  EXPECT_EQ(a.Preferences().SaveCount(), 1);  // written at once
  EXPECT_EQ(Wins(b), 0);
  ExpectReturnToMenu({&a, &b});
}

TEST_F(TwoPlayers, TheMasterLosesAndStillTakesTheRoomBack) {
  StartMatch({&a, &b});
  std::vector<int32_t> cars = CreateCars({&a, &b});
  HitRepeatedly(b, cars[1], cars[0], 20, 4);
  FinalBlow(b, cars[1], cars[0]);
  EXPECT_EQ(Text(a, "result"), "YOU LOSE ");
  EXPECT_EQ(Text(b, "result"), "YOU WIN ");
  EXPECT_EQ(Wins(a), 0);
  EXPECT_EQ(Wins(b), 1);
  ExpectReturnToMenu({&a, &b});
}

TEST_F(TwoPlayers, ACrashThatTakesBothCarsToZeroCountsNoWin) {
  StartMatch({&a, &b});
  std::vector<int32_t> cars = CreateCars({&a, &b});
  HitRepeatedly(a, cars[0], cars[1], 20, 4);
  HitRepeatedly(b, cars[1], cars[0], 20, 4);
  // One crash, seen by both owners in the same frame: each deals the other its last 20.
  a.GetRandom().InjectInt(20);
  b.GetRandom().InjectInt(20);
  Hit(a, cars[0], cars[1], 12);
  Hit(b, cars[1], cars[0], 12);
  net.Step(10);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Text(*d, "result"), "YOU LOSE ") << d->Name();
    EXPECT_EQ(Wins(*d), 0) << d->Name();
  }
  ExpectReturnToMenu({&a, &b});
}

struct ThreePlayers : Battle {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
};

TEST_F(ThreePlayers, TheFirstCarAtZeroLosesAndEveryOtherPlayerWins) {
  StartMatch({&a, &b, &c});
  std::vector<int32_t> cars = CreateCars({&a, &b, &c});
  HitRepeatedly(b, cars[1], cars[2], 20, 4);
  FinalBlow(b, cars[1], cars[2]);
  EXPECT_EQ(Text(c, "result"), "YOU LOSE ");
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Text(*d, "result"), "YOU WIN ") << d->Name();
    EXPECT_EQ(Wins(*d), 1) << d->Name();
  }
  EXPECT_EQ(Wins(c), 0);
  ExpectReturnToMenu({&a, &b, &c});
}

TEST_F(ThreePlayers, CallsFromTheWrongSenderOrOutOfRangeChangeNothing) {
  StartMatch({&a, &b, &c});
  std::vector<int32_t> cars = CreateCars({&a, &b});  // c drives no car
  ASSERT_TRUE(net.RunUntil([&] { return Health(c, cars[0]) && Health(c, cars[1]); }, 30));
  NetworkView& aCarOnB = *Net(b).FindView(cars[0]);
  On(b, [&] {
    for (int damage : {21, 0, -5}) aCarOnB.Call("TakeDamage", RemoteTarget::AllBuffered, damage);
    aCarOnB.Call("SetPlayerId", RemoteTarget::AllBuffered, 7);
    aCarOnB.Call("NotifyWinner", RemoteTarget::All);
  });
  On(c, [&] { Net(c).FindView(cars[0])->Call("TakeDamage", RemoteTarget::AllBuffered, 10); });
  net.Step(10);
  // The owner's copy is the one no stream corrects.
  EXPECT_EQ(Health(a, cars[0])->CurrentHealth(), 100);
  EXPECT_EQ(Health(a, cars[0])->playerId, Actor(a));
  for (Device* d : {&a, &b, &c}) EXPECT_FALSE(ResultShown(*d)) << d->Name();

  // A member who drives a car may damage any car within the bands.
  On(b, [&] { aCarOnB.Call("TakeDamage", RemoteTarget::AllBuffered, 20); });
  net.Step(5);
  EXPECT_EQ(Health(a, cars[0])->CurrentHealth(), 80);
}

TEST_F(Battle, WithActorsTwoAndThreeEachDeviceShowsItsOwnCarAsItsPower) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Battle"));
  On(a, [&] { Net(a).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Net(b).Client().IsMaster() && Net(b).Client().Room()->PlayerCount() == 1; }, 60));
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Battle"));
  ASSERT_EQ(Actor(b), 2);
  ASSERT_EQ(Actor(c), 3);
  ASSERT_TRUE(net.LoadSceneForRoom(b, "Arena"));
  std::vector<int32_t> cars = CreateCars({&b, &c});

  HitRepeatedly(b, cars[0], cars[1], 15, 1);
  EXPECT_EQ(Text(c, "myText"), "Your Power: 85");
  EXPECT_EQ(Text(c, "opponentText"), "Opponent Power: 100");
  EXPECT_EQ(Text(b, "myText"), "Your Power: 100");
  EXPECT_EQ(Text(b, "opponentText"), "Opponent Power: 85");
}

TEST_F(Battle, ALateJoinerRebuildsPowerAndDeathFromTheBufferedCalls) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  StartMatch({&a, &b}, "Pit");  // no HUD, so no return to the menu
  std::vector<int32_t> cars = CreateCars({&a, &b});
  HitRepeatedly(b, cars[1], cars[0], 15, 2);
  HitRepeatedly(a, cars[0], cars[1], 20, 5);
  ASSERT_TRUE(Health(b, cars[1])->IsDead());

  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Battle"));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(c) == "Pit" && Health(c, cars[0]) && Health(c, cars[1]); }, 60));
  net.Step(5);
  EXPECT_TRUE(Health(c, cars[1])->IsDead());  // no stream carries this
  EXPECT_FALSE(Health(c, cars[0])->IsDead());
  EXPECT_EQ(Health(c, cars[0])->CurrentHealth(), 70);
  EXPECT_EQ(Health(c, cars[1])->CurrentHealth(), 0);
  EXPECT_EQ(Health(c, cars[0])->playerId, Actor(a));
  EXPECT_EQ(Health(c, cars[1])->playerId, Actor(b));
}

}  // namespace
}  // namespace redline::testing
