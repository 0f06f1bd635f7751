// Whole battles from the shipped main menu, played as players would: every player clicks the
// battle mode, waits out the countdown and follows the master into the arena; rammers hold their
// car's own buttons with touches and drive into another car under real physics, back off and
// ram again, until one car's power is gone. Its owner sees "YOU LOSE ", every other player
// "YOU WIN " and counts a win, and three seconds after the master's result the room is back in
// the menu.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "MatchWorld.h"
#include "garage/QuestProgress.h"
#include "Thumbs.h"
#include "arena/CarHealth.h"
#include "core/SceneObject.h"
#include "core/math/MathUtil.h"
#include "input/InputSystem.h"
#include "multiplayer/CarSpawner.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/RigidBody.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Drives its owner's car at another car as that device sees it: charges with the nose turned
// toward it, backs off once close (the crash follows on momentum) or once its device logged an
// impact, and charges again. Once a crash could take its own car out (no more power than one
// crash deals) it only taps, slower than 5 m/s, which deals at most 5 to either car: the other
// car then goes out first unless both are down to their last 5.
class Rammer {
 public:
  Rammer(Device& device, SceneObject& car, SceneObject& target)
      : device(device), car(car), target(target), own(*car.GetComponent<CarHealth>()), thumbs(device, car) {}

  void Drive() {
    const Vector3 toTarget = target.GetTransform().Position() - car.GetTransform().Position();
    const Vector3 local = car.GetTransform().InverseTransformDirection(toTarget);
    const float angle = std::atan2(local.x, local.z) * MathUtil::Rad2Deg;
    const float distance = std::hypot(toTarget.x, toTarget.z);
    const Thumbs::Steer toward = angle > 6 ? Thumbs::Steer::Right
                                 : angle < -6 ? Thumbs::Steer::Left
                                              : Thumbs::Steer::None;
    ++frames;
    const bool crashed = NewImpact();
    if (charging) {
      const bool tapping = own.CurrentHealth() <= CarHealth::kMaxDamage;
      const bool fastEnough = tapping && car.GetComponent<RigidBody>()->Velocity().Magnitude() > 3.2f;
      thumbs.Hold(fastEnough ? Thumbs::Pedal::None : Thumbs::Pedal::Race, toward);
      if (crashed || (!tapping && distance < 5.5f && frames > 20) || frames > 400) Switch(false);
    } else {
      // Backing, the nose turns the other way of the wheels.
      const Thumbs::Steer away = toward == Thumbs::Steer::Right  ? Thumbs::Steer::Left
                                 : toward == Thumbs::Steer::Left ? Thumbs::Steer::Right
                                                                 : Thumbs::Steer::None;
      thumbs.Hold(Thumbs::Pedal::Reverse, away);
      if (distance > 12 || frames > 150) Switch(true);
    }
  }
  void Stop() { thumbs.Lift(); }
  int Charges() const { return charges; }

 private:
  void Switch(bool charge) {
    charging = charge;
    frames = 0;
    if (charge) ++charges;
  }
  // Whether the device logged a contact of its car with another since the last look.
  bool NewImpact() {
    const std::vector<LogEntry>& lines = device.Logs().Entries();
    bool impact = false;
    for (; seen < lines.size(); ++seen) impact |= lines[seen].text.rfind("Impact Speed: ", 0) == 0;
    return impact;
  }

  Device& device;
  SceneObject& car;
  SceneObject& target;
  const CarHealth& own;
  Thumbs thumbs;
  bool charging = true;
  int frames = 0;
  int charges = 1;
  std::size_t seen = 0;
};

struct BattleWorld : MatchWorld {
  using MatchWorld::MatchWorld;

  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }
  static CarHealth* Health(Device& d, int32_t view) {
    SceneObject* car = CarOn(d, view);
    return car ? car->GetComponent<CarHealth>() : nullptr;
  }
  static bool ShowsResult(Device& d) {
    SceneObject* result = Harness::FindObject(d, "Result");
    return result && result->ActiveSelf();
  }

  // Each player clicks the battle mode once every one of them is in the lobby.
  void ClickBattleOnEveryDevice() {
    ASSERT_NO_FATAL_FAILURE(ClickMode(players, "BattleButton"));
    for (Device* d : players) EXPECT_EQ(Net(*d).Client().Room()->Name(), "Room_Battle");
  }

  // The countdown runs out and the master loads the arena for the room; each spawner takes the
  // point of its player's place in the room.
  void FollowTheMasterIntoTheArena() {
    ASSERT_NO_FATAL_FAILURE(FollowTheMaster(players, "Arena"));
    ASSERT_TRUE(All([](Device& d) { return OwnCar(d) != nullptr; }, 200)) << "a spawner created no car";
    // Every device sees every car with its owner's id and full power.
    ASSERT_TRUE(All(
        [&](Device& d) {
          for (Device* owner : players) {
            CarHealth* health = Health(d, ViewOf(*OwnCar(*owner)));
            if (!health || health->playerId != Net(*owner).Client().LocalPlayer().actor) return false;
          }
          return true;
        },
        200))
        << "the cars' ids did not reach every device";
    Step(10);
    for (Device* d : players) EXPECT_EQ(Text(*d, "MyPowerText"), "Your Power: 100") << d->Name();
  }

  // The frame each device first showed its result in.
  void NoteResults() {
    for (Device* d : players)
      if (!resultFrame.contains(d) && ShowsResult(*d)) resultFrame[d] = frame;
  }

  // The rammers drive until a result shows anywhere, then lift their thumbs; every device then
  // shows its own.
  void RamUntilACarIsOut(std::vector<std::unique_ptr<Rammer>>& rammers, int maxFrames) {
    const bool out = RunUntil(
        [&] {
          NoteResults();
          if (!resultFrame.empty()) return true;
          for (auto& r : rammers) r->Drive();
          return false;
        },
        maxFrames);
    ASSERT_TRUE(out) << "no car's power reached zero after " << rammers.front()->Charges()
                     << " charges; powers: " << Powers();
    for (auto& r : rammers) r->Stop();
    ASSERT_TRUE(All(
        [&](Device& d) {
          NoteResults();
          return resultFrame.contains(&d);
        },
        50))
        << "not every device showed a result";
  }
  std::string Powers() {
    std::ostringstream out;
    for (Device* d : players) out << d->Name() << " " << Health(*d, ViewOf(*OwnCar(*d)))->CurrentHealth() << "; ";
    return out.str();
  }

  // Each device whose car is out says so and counted nothing; every other device won and
  // counted it; each device's own bar agrees with its car. Returns how many cars are out.
  int ExpectResults() {
    int losers = 0;
    for (Device* d : players) {
      const int power = Health(*d, ViewOf(*OwnCar(*d)))->CurrentHealth();
      EXPECT_EQ(Text(*d, "MyPowerText"), "Your Power: " + std::to_string(power)) << d->Name();
      if (power == 0) {
        ++losers;
        EXPECT_EQ(Text(*d, "Result"), "YOU LOSE ") << d->Name();
      } else {
        EXPECT_EQ(Text(*d, "Result"), "YOU WIN ") << d->Name();
        ++wins[d];
      }
      EXPECT_EQ(d->Preferences().GetInt("Wins", 0), wins[d]) << d->Name();
      // The menu's quest for a battle won counts the same wins.
      EXPECT_EQ(d->Preferences().GetInt(QuestProgress::ProgressKey(QuestProgress::kWinBattle), 0), wins[d]) << d->Name();
    }
    EXPECT_GE(losers, 1) << Powers();
    return losers;
  }

  // The rest of a battle under way: the rammers drive until a car is out, the results show, and
  // the room goes back to the menu. Whether it had a single car out: one crash can take two
  // cars out, and then neither of their players wins.
  bool PlayOut(std::vector<std::unique_ptr<Rammer>>& rammers) {
    // A backstop only: over ENet on a loaded machine copies lag, and the last taps of a nearly
    // spent car can take many charges (a slow tap may draw no damage).
    RamUntilACarIsOut(rammers, 20000);
    if (HasFatalFailure()) return false;
    const int out = ExpectResults();
    ExpectTheRoomBackInTheMenu(*players.front());
    resultFrame.clear();
    return out == 1;
  }

  using Drivers = std::function<std::vector<std::unique_ptr<Rammer>>()>;
  // Whole battles from the menu and back, until one has a single car out.
  void PlayUntilOneCarIsOut(const Drivers& drivers, int maxBattles = 3) {
    for (int battle = 1; battle <= maxBattles; ++battle) {
      SCOPED_TRACE("battle " + std::to_string(battle));
      ASSERT_NO_FATAL_FAILURE(ClickBattleOnEveryDevice());
      ASSERT_NO_FATAL_FAILURE(FollowTheMasterIntoTheArena());
      std::vector<std::unique_ptr<Rammer>> rammers = drivers();
      const bool oneOut = PlayOut(rammers);
      ASSERT_FALSE(HasFatalFailure());
      if (oneOut) return;
    }
    FAIL() << "every battle ended with more than one car out";
  }

  // Three seconds of game time after the master's result, its load takes the room back to the
  // menu, whose front end then leaves the finished match's room.
  void ExpectTheRoomBackInTheMenu(Device& master) {
    ASSERT_TRUE(resultFrame.contains(&master));
    const int due = resultFrame[&master] + static_cast<int>(std::lround(3.0f / net.Devices().FrameTime()));
    Step(due - 3 - frame);
    for (Device* d : players) EXPECT_EQ(Scene(*d), "Arena") << d->Name() << " left the arena early";
    ASSERT_TRUE(All([](Device& d) { return Scene(d) == "MainMenu"; }, 15))
        << "the room was not back in the menu 3 s after the master's result: " << Scenes();
    ASSERT_TRUE(All([](Device& d) { return !Net(d).Client().InRoom(); }, 100)) << "a device stayed in the room";
  }

  std::map<Device*, int> resultFrame;
  std::map<Device*, int> wins;
};

struct Battle : BattleWorld {};

// The same room over real ENet on 127.0.0.1.
struct BattleOverEnet : BattleWorld {
  BattleOverEnet() : BattleWorld(NetLink::Enet) {}
};

// Player a drives into player b's car again and again; the others wait.
std::vector<std::unique_ptr<Rammer>> FirstRamsSecond(Device& a, Device& b) {
  std::vector<std::unique_ptr<Rammer>> rammers;
  rammers.push_back(std::make_unique<Rammer>(a, *BattleWorld::OwnCar(a),
                                             *BattleWorld::CarOn(a, BattleWorld::ViewOf(*BattleWorld::OwnCar(b)))));
  return rammers;
}

TEST_F(Battle, TwoPlayersRamUntilOneIsOutAndBattleAgainFromTheMenu) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  Device& a = *players[0];
  Device& b = *players[1];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickBattleOnEveryDevice());
  ASSERT_NO_FATAL_FAILURE(FollowTheMasterIntoTheArena());
  EXPECT_EQ(OwnCar(a)->Name().rfind("SedanCar", 0), 0u) << OwnCar(a)->Name();
  EXPECT_EQ(OwnCar(b)->Name().rfind("CoupeCar", 0), 0u) << OwnCar(b)->Name();
  const int32_t carA = ViewOf(*OwnCar(a)), carB = ViewOf(*OwnCar(b));

  // The first crash costs both cars power: the parked car's owner measures it too, against its
  // copy of the rammer.
  std::vector<std::unique_ptr<Rammer>> rammers = FirstRamsSecond(a, b);
  ASSERT_TRUE(RunUntil(
      [&] {
        rammers[0]->Drive();
        return Health(b, carB)->CurrentHealth() < 100 && Health(a, carA)->CurrentHealth() < 100;
      },
      600))
      << "the first crash did not cost both cars power: " << Powers();
  Step(15);
  EXPECT_EQ(Text(a, "OpponentPowerText"), "Opponent Power: " + std::to_string(Health(b, carB)->CurrentHealth()));
  EXPECT_EQ(Text(b, "OpponentPowerText"), "Opponent Power: " + std::to_string(Health(a, carA)->CurrentHealth()));

  // Then again and again, in this battle and the next ones if one ends with both cars out.
  const bool oneOut = PlayOut(rammers);
  ASSERT_FALSE(HasFatalFailure());
  if (!oneOut) PlayUntilOneCarIsOut([&] { return FirstRamsSecond(a, b); });
  ASSERT_FALSE(HasFatalFailure());

  // Back in the menu, both click battle again and play the next one out; the wins add up.
  SCOPED_TRACE("the next battle");
  PlayUntilOneCarIsOut([&] { return FirstRamsSecond(a, b); });
}

// The first car out loses and both other players win.
TEST_F(Battle, ThreePlayersTheFirstCarOutLosesAndBothOthersWin) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  StartTheMenu();
  PlayUntilOneCarIsOut([&] { return FirstRamsSecond(*players[0], *players[1]); });
}

TEST_F(BattleOverEnet, TwoPlayersRamUntilOneIsOut) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  StartTheMenu();
  PlayUntilOneCarIsOut([&] { return FirstRamsSecond(*players[0], *players[1]); });
}

// ---- players who quit ----

// The last battle car wins by walkover, as if the other's power had reached 0, and is back in
// the menu 3 s later, whether the one who quit was the master or not.
struct BattleWalkover : BattleWorld, ::testing::WithParamInterface<int> {};

TEST_P(BattleWalkover, TheLastPlayerOfTwoWinsWhenTheOtherQuits) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  Device& quitter = *players[GetParam()];
  Device& stayer = *players[1 - GetParam()];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickBattleOnEveryDevice());
  ASSERT_NO_FATAL_FAILURE(FollowTheMasterIntoTheArena());
  EXPECT_EQ(Text(stayer, "OpponentPowerText"), "Opponent Power: 100");
  Quit(quitter);
  ASSERT_TRUE(RunUntil([&] { return ShowsResult(stayer); }, Frames(5))) << "no walkover result";
  const int shown = frame;
  EXPECT_EQ(Text(stayer, "Result"), "YOU WIN ");
  EXPECT_EQ(stayer.Preferences().GetInt("Wins", 0), 1);
  ASSERT_NO_FATAL_FAILURE(BackInTheMenu({&stayer}, 4));
  EXPECT_GE(frame - shown, Frames(3) - 2) << "back before the result's 3 s";
  EXPECT_EQ(stayer.Logs().Count(LogLevel::Error), 0) << Errors(stayer);
}

INSTANTIATE_TEST_SUITE_P(Quitter, BattleWalkover, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Master" : "Other"; });

// Of three, one who quits leaves a battle of two; when the second goes, the last one wins.
TEST_F(Battle, OfThreeTheBattleGoesOnAfterOneQuitsAndTheLastOneWins) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& a = *players[0];
  Device& b = *players[1];
  Device& c = *players[2];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickBattleOnEveryDevice());
  ASSERT_NO_FATAL_FAILURE(FollowTheMasterIntoTheArena());
  Quit(a);
  Step(Frames(4));
  for (Device* d : {&b, &c}) {
    EXPECT_FALSE(ShowsResult(*d)) << d->Name();
    EXPECT_EQ(Scene(*d), "Arena") << d->Name();
  }
  Quit(c);
  ASSERT_TRUE(RunUntil([&] { return ShowsResult(b); }, Frames(5))) << "no walkover result";
  EXPECT_EQ(Text(b, "Result"), "YOU WIN ");
  EXPECT_EQ(b.Preferences().GetInt("Wins", 0), 1);
  ASSERT_NO_FATAL_FAILURE(BackInTheMenu({&b}, 4));
}

// A master who quits within the 3 s after the result hands the return to the new master.
struct BattleHandOver : BattleWorld, ::testing::WithParamInterface<int> {};

TEST_P(BattleHandOver, TheNewMasterTakesTheRoomBackToTheMenu) {
  if (GetParam() == 2) {
    AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  } else {
    AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  }
  Device& master = *players[0];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickBattleOnEveryDevice());
  ASSERT_NO_FATAL_FAILURE(FollowTheMasterIntoTheArena());
  std::vector<std::unique_ptr<Rammer>> rammers = FirstRamsSecond(master, *players[1]);
  ASSERT_NO_FATAL_FAILURE(RamUntilACarIsOut(rammers, 20000));
  Step(Frames(1));
  std::vector<Device*> others(players.begin() + 1, players.end());
  for (Device* d : others) EXPECT_TRUE(ShowsResult(*d)) << d->Name();
  Quit(master);
  ASSERT_NO_FATAL_FAILURE(BackInTheMenu(others, 5));
  for (Device* d : others) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
}

INSTANTIATE_TEST_SUITE_P(Players, BattleHandOver, ::testing::Values(2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });

}  // namespace
}  // namespace redline::testing
