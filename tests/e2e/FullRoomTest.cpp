// Full rooms and busy modes, from the shipped main menu: every mode's scene starts a full room
// of cars each on a point of its own, and a match under way does not keep other players out of
// its mode.
#include <string>
#include <vector>

#include "MatchWorld.h"
#include "football/CarSpawnerfoot.h"
#include "multiplayer/CarSpawner.h"
#include "police/CarGameManager.h"

namespace redline::testing {
namespace {

struct ModeRoom {
  const char* button;
  const char* scene;
  int maxPlayers;
};
void PrintTo(const ModeRoom& m, std::ostream* os) { *os << m.scene; }

SceneObject* OwnCar(Device& d) {
  if (auto* s = Harness::Find<CarSpawner>(d)) return s->SpawnedCar();
  if (auto* s = Harness::Find<CarSpawnerfoot>(d)) return s->SpawnedCar();
  if (auto* s = Harness::Find<CarGameManager>(d)) return s->SpawnedCar();
  return nullptr;
}

struct FullRoom : MatchWorld, ::testing::WithParamInterface<ModeRoom> {};

TEST_P(FullRoom, EveryCarStartsOnAPointOfItsOwn) {
  const char* cars[] = {"Sedan", "Coupe", "Roadster"};
  for (int i = 0; i < GetParam().maxPlayers; ++i) MenuPlayer(std::string(1, static_cast<char>('a' + i)), cars[i % 3]);
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickMode(players, GetParam().button));
  ASSERT_NO_FATAL_FAILURE(FollowTheMaster(players, GetParam().scene));
  ASSERT_TRUE(All([](Device& d) { return OwnCar(d) != nullptr; }, Frames(5))) << "a device made no car";
  std::vector<Vector3> at;
  for (Device* d : players) at.push_back(OwnCar(*d)->GetTransform().Position());
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = i + 1; j < at.size(); ++j)
      EXPECT_GT(Vector3::Distance(at[i], at[j]), 3.0f)
          << players[i]->Name() << " and " << players[j]->Name() << " start inside each other";
  // Nothing drags another car along: a second later each still stands where it started.
  Step(Frames(1));
  for (size_t i = 0; i < at.size(); ++i)
    EXPECT_LT(Vector3::Distance(OwnCar(*players[i])->GetTransform().Position(), at[i]), 1.0f) << players[i]->Name();
}

INSTANTIATE_TEST_SUITE_P(Menu, FullRoom,
                         ::testing::Values(ModeRoom{"BattleButton", "Arena", 4}, ModeRoom{"RaceButton", "Race", 4},
                                           ModeRoom{"ChaseButton", "PoliceChase", 4},
                                           ModeRoom{"FootballButton", "Football", 6}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Football has no exit: its room stays closed while its players are in it. Two more players who
// click football meanwhile meet in another football room and start a match of their own.
struct BusyMode : MatchWorld {};

TEST_F(BusyMode, AFootballMatchUnderWayDoesNotKeepTwoMorePlayersFromOneOfTheirOwn) {
  Device& a = MenuPlayer("a", "Sedan");
  Device& b = MenuPlayer("b", "Coupe");
  StartTheMenu({&a, &b});
  ASSERT_NO_FATAL_FAILURE(ClickMode({&a, &b}, "FootballButton"));
  ASSERT_NO_FATAL_FAILURE(FollowTheMaster({&a, &b}, "Football"));
  const std::string first = Net(a).Client().Room()->Name();

  Device& c = MenuPlayer("c", "Roadster");
  Device& d = MenuPlayer("d", "Sedan");
  StartTheMenu({&c, &d});
  ASSERT_NO_FATAL_FAILURE(ClickMode({&c, &d}, "FootballButton"));
  EXPECT_NE(Net(c).Client().Room()->Name(), first);
  EXPECT_EQ(Net(c).Client().Room()->Name(), Net(d).Client().Room()->Name());
  EXPECT_NE(Net(c).Client().Room()->Name().find("Football"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(FollowTheMaster({&c, &d}, "Football"));
  for (Device* p : {&a, &b}) {
    EXPECT_EQ(Scene(*p), "Football") << p->Name();
    EXPECT_EQ(Net(*p).Client().Room()->PlayerCount(), 2) << p->Name();
  }
  EXPECT_EQ(Net(c).Client().Room()->PlayerCount(), 2);
}

}  // namespace
}  // namespace redline::testing
