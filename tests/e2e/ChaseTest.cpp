// Whole police chases from the shipped main menu: the players click the chase, the master
// draws the racer, a police player drives its car into the racer's again and again with the
// car's own buttons until the racer's device has counted ten crashes and every device is back
// in the menu; the next chase, with a newcomer, draws a racer of its own. And chases that a
// racer or the last police player quits end for the others.
#include <cmath>
#include <vector>

#include "MatchWorld.h"
#include "Pilot.h"
#include "police/CarGameManager.h"
#include "police/RacerCar.h"

namespace redline::testing {
namespace {

struct Chase : MatchWorld {
  static CarGameManager* Manager(Device& d) { return Harness::Find<CarGameManager>(d); }
  static SceneObject* OwnCar(Device& d) {
    CarGameManager* manager = Manager(d);
    return manager ? manager->SpawnedCar() : nullptr;
  }
  static bool IsRacer(Device& d) { return OwnCar(d)->GetComponent<RacerCar>() != nullptr; }

  // They click the chase, follow the master into it, and see each other's cars.
  void IntoTheChase(const std::vector<Device*>& who) {
    ASSERT_NO_FATAL_FAILURE(ClickMode(who, "ChaseButton"));
    ASSERT_NO_FATAL_FAILURE(FollowTheMaster(who, "PoliceChase"));
    ASSERT_TRUE(All(who, [](Device& d) { return OwnCar(d) != nullptr; }, Frames(15))) << "a device made no car";
    ASSERT_TRUE(All(
        who,
        [&](Device& d) {
          for (Device* owner : who)
            if (!CarOn(d, ViewOf(*OwnCar(*owner)))) return false;
          return true;
        },
        Frames(5)))
        << "not every device sees every car";
  }
  // The one racer among them; a failure when there is not exactly one.
  Device* TheRacer(const std::vector<Device*>& who) {
    Device* racer = nullptr;
    int racers = 0;
    for (Device* d : who)
      if (IsRacer(*d)) {
        racer = d;
        ++racers;
      }
    EXPECT_EQ(racers, 1);
    return racer;
  }
  static bool DefeatShown(Device& d, int32_t racerView) {
    SceneObject* car = CarOn(d, racerView);
    return car && car->GetComponent<RacerCar>()->defeatPanel->ActiveSelf();
  }
};

TEST_F(Chase, TenCrashesDefeatTheRacerAndTheNextChaseWithANewcomerHasOneRacer) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(IntoTheChase(players));
  Device& racer = *TheRacer(players);
  Device& police = players[0] == &racer ? *players[1] : *players[0];
  const int32_t racerView = ViewOf(*OwnCar(racer));
  RacerCar& count = *OwnCar(racer)->GetComponent<RacerCar>();
  Step(Frames(1));

  // The police player charges at the racer's car as its device shows it, gets away once close
  // (the crash follows on momentum) and charges again; the racer waits. Each charge is one
  // crash.
  Pilot pilot(police, *OwnCar(police), "AccelerateButton");
  bool charging = true;
  int charges = 1, framesInPhase = 0, hits = 0;
  std::vector<int> chargeOfHit;
  const bool defeated = RunUntil(
      [&] {
        if (count.CurrentHits() != hits) {
          hits = count.CurrentHits();
          chargeOfHit.push_back(charges);
        }
        if (DefeatShown(racer, racerView)) return true;
        const Vector3 target = CarOn(police, racerView)->GetTransform().Position();
        ++framesInPhase;
        if (charging) {
          pilot.Toward(target, 12);
          if ((pilot.DistanceTo(target) < 5.5f && framesInPhase > 20) || framesInPhase > Frames(8)) {
            charging = false;
            framesInPhase = 0;
          }
        } else {
          // Away from the racer: backing while it is ahead, driving on once the crash has
          // carried the car past it.
          if (std::abs(pilot.AngleTo(target)) < 90) {
            pilot.AwayFrom(target);
          } else {
            const Vector3 own = OwnCar(police)->GetTransform().Position();
            pilot.Toward(own + (own - target).Normalized() * 10, 8);
          }
          if ((pilot.DistanceTo(target) > 14 && framesInPhase > Frames(1.2f)) || framesInPhase > Frames(4)) {
            charging = true;
            framesInPhase = 0;
            ++charges;
          }
        }
        return false;
      },
      Frames(400));
  pilot.Lift();
  ASSERT_TRUE(defeated) << "after " << charges << " charges the racer counted " << count.CurrentHits();
  // Ten crashes, each its own charge: one crash counted once on the racer's device.
  EXPECT_EQ(count.CurrentHits(), 10);
  for (size_t i = 1; i < chargeOfHit.size(); ++i)
    EXPECT_LT(chargeOfHit[i - 1], chargeOfHit[i]) << "two hits counted in one charge";
  ASSERT_TRUE(All([&](Device& d) { return DefeatShown(d, racerView) || Scene(d) == "MainMenu"; }, Frames(2)));
  ASSERT_NO_FATAL_FAILURE(BackInTheMenu(players, 7));

  // The next chase, with a newcomer: a racer drawn afresh, one of the three.
  Device& c = MenuPlayer("c", "Roadster");
  StartTheMenu({&c});
  ASSERT_NO_FATAL_FAILURE(IntoTheChase(players));
  Device* second = TheRacer(players);
  ASSERT_NE(second, nullptr);
  for (Device* d : players)
    EXPECT_EQ(On(*d, [] { return CarGameManager::RacerActorNumber(); }), Actor(*second)) << d->Name();
  for (Device* d : players) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
}

// Who quits: the racer, or every police player one after another.
struct ChaseQuit : Chase, ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ChaseQuit, ThePlayersLeftCannotFinishAndReturnToTheMenu) {
  const auto [count, racerQuits] = GetParam();
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}});
  if (count == 3) MenuPlayer("c", "Roadster");
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(IntoTheChase(players));
  Device& racer = *TheRacer(players);
  std::vector<Device*> police;
  for (Device* d : players)
    if (d != &racer) police.push_back(d);

  if (racerQuits) {
    Quit(racer);
    Step(Frames(4));
    for (Device* d : police) EXPECT_EQ(Scene(*d), "PoliceChase") << d->Name() << " left before the chase's 5 s";
    ASSERT_NO_FATAL_FAILURE(BackInTheMenu(police, 3));
    return;
  }
  for (size_t i = 0; i + 1 < police.size(); ++i) Quit(*police[i]);
  Step(Frames(6));
  EXPECT_EQ(Scene(racer), "PoliceChase") << "one police player is still in";
  EXPECT_FALSE(racer.Logs().Contains(LogLevel::Info, "Racer wins!"));
  Quit(*police.back());
  ASSERT_TRUE(RunUntil([&] { return racer.Logs().Contains(LogLevel::Info, "Racer wins!"); }, Frames(3)));
  ASSERT_NO_FATAL_FAILURE(BackInTheMenu({&racer}, 7));
}

INSTANTIATE_TEST_SUITE_P(Players, ChaseQuit,
                         ::testing::Values(std::pair{2, true}, std::pair{2, false}, std::pair{3, true},
                                           std::pair{3, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + (info.param.second ? "RacerQuits" : "PoliceQuit");
                         });

}  // namespace
}  // namespace redline::testing
