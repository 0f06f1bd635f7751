// Whole races from the shipped main menu with a full room: every player starts from its own
// grid slot and drives the course with its car's own buttons (up the first straight, right,
// along the second, left up the home straight) through the finish; each sees "You Won!" and is
// back in the menu. Then the same players race again.
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "MatchWorld.h"
#include "garage/QuestProgress.h"
#include "Pilot.h"
#include "multiplayer/CarSpawner.h"

namespace redline::testing {
namespace {

struct Race : MatchWorld {
  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }

  // The line of the lane a car starts in (its grid x), kept through both turns.
  static std::vector<Vector3> Line(float lane) {
    return {{lane, 0, 108}, {20, 0, 140 - lane}, {128, 0, 140 - lane}, {150 + lane, 0, 162}, {150 + lane, 0, 310}};
  }

  struct Driver {
    Pilot pilot;
    std::vector<Vector3> line;
    size_t next = 0;
    Driver(Device& d, SceneObject& car) : pilot(d, car), line(Line(car.GetTransform().Position().x)) {}
    Vector3 last;
    void Drive(SceneObject& car) {
      last = car.GetTransform().Position();
      if (next + 1 < line.size() && pilot.DistanceTo(line[next]) < 7) ++next;
      // Slow for a turn: while the nose is well off the next point, or the point is a corner.
      const bool turning = std::abs(pilot.AngleTo(line[next])) > 25 || (next + 1 < line.size() && pilot.DistanceTo(line[next]) < 25);
      pilot.Toward(line[next], turning ? 7.0f : 16.0f);
    }
  };

  int finishes = 0;  // races each player has finished

  void RaceToTheFinish() {
    ASSERT_NO_FATAL_FAILURE(ClickMode(players, "RaceButton"));
    ASSERT_NO_FATAL_FAILURE(FollowTheMaster(players, "Race"));
    ASSERT_TRUE(All([](Device& d) { return OwnCar(d) != nullptr; }, Frames(5))) << "a spawner created no car";
    // One car a grid slot.
    std::map<float, Device*> slots;
    for (Device* d : players) slots[std::round(OwnCar(*d)->GetTransform().Position().x)] = d;
    ASSERT_EQ(slots.size(), players.size()) << "two cars on one grid slot";
    std::map<Device*, std::unique_ptr<Driver>> drivers;
    for (Device* d : players) drivers[d] = std::make_unique<Driver>(*d, *OwnCar(*d));
    std::map<Device*, bool> won;
    // Every player's hands every frame.
    const bool all = RunUntil(
        [&] {
          bool everyone = true;
          for (Device* d : players) {
            if (!won[d] && Scene(*d) == "Race" && Text(*d, "WinText") == "You Won!") {
              won[d] = true;
              drivers[d]->pilot.Lift();  // thumbs off the screen before the menu
            }
            if (!won[d] && Scene(*d) == "Race" && OwnCar(*d)) drivers[d]->Drive(*OwnCar(*d));
            everyone &= won[d];
          }
          return everyone;
        },
        Frames(120));
    std::string where;
    for (Device* d : players) {
      const Vector3 at = drivers[d]->last;
      if (!won[d])
        where += d->Name() + " last at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                 std::to_string(at.z) + ") before waypoint " + std::to_string(drivers[d]->next) + "; ";
    }
    for (Device* d : players) drivers[d]->pilot.Lift();
    ASSERT_TRUE(all) << "not every car finished: " << where << Scenes();
    ASSERT_NO_FATAL_FAILURE(BackInTheMenu(players, 4));
    // Each finish moved the menu's race quest once.
    ++finishes;
    for (Device* d : players)
      EXPECT_EQ(d->Preferences().GetInt(QuestProgress::ProgressKey(QuestProgress::kFinishRace), 0), finishes) << d->Name();
    for (Device* d : players) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
  }
};

TEST_F(Race, FourPlayersFinishFromEveryGridSlotAndRaceAgain) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}, {"d", "Sedan"}});
  StartTheMenu();
  for (int race = 1; race <= 2; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    ASSERT_NO_FATAL_FAILURE(RaceToTheFinish());
  }
}

}  // namespace
}  // namespace redline::testing
