// One whole battle from the shipped main menu: both players click the battle mode, follow the
// master into the arena, drive the cars they selected in the garage, crash, and the first car at
// zero power loses; the winner's Wins grows and the master takes the room back to the menu.
#include <algorithm>

#include "E2eWorld.h"
#include "arena/CarHealth.h"
#include "core/SceneObject.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/MatchStartButton.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/RigidBody.h"
#include "ui/Button.h"
#include "ui/EventTrigger.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct Battle : E2eWorld {
  Device& a = Player("a", "Sedan");
  Device& b = Player("b", "Coupe");

  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }
  static int32_t ViewOf(SceneObject& car) { return car.GetComponent<NetworkView>()->ViewId(); }
  static CarHealth* Health(Device& d, int32_t view) {
    NetworkView* v = Net(d).FindView(view);
    return v ? v->GetComponent<CarHealth>() : nullptr;
  }
  static std::string Text(Device& d, const char* object) {
    return Harness::FindObject(d, object)->GetComponent<Label>()->Text();
  }
  bool AllIn(const std::string& scene, int frames) {
    return net.RunUntil([&] { return Scene(a) == scene && Scene(b) == scene; }, frames);
  }
  // The car's own hold button, pressed or released as the event system hands it over.
  void Hold(Device& d, SceneObject& car, const char* button, bool down) {
    SceneObject& element = *car.FindChild("PlayerCanvas")->FindChild(button);
    EventTrigger* trigger = element.GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr) << button;
    PointerEvent e;
    e.pressed = &element;
    On(d, [&] { down ? trigger->OnPointerDown(e) : trigger->OnPointerUp(e); });
  }
  // The owner puts its car at rest at a point, facing along +Z or -Z.
  void Place(Device& d, SceneObject& car, const Vector3& at, float yaw) {
    On(d, [&] {
      car.GetTransform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
      RigidBody& body = *car.GetComponent<RigidBody>();
      body.SetVelocity({0, 0, 0});
      body.SetAngularVelocity({0, 0, 0});
    });
  }
};

TEST_F(Battle, FromTheMenuToTheArenaAndBack) {
  for (Device* d : {&a, &b}) net.Devices().LoadScene(*d, "MainMenu");
  ASSERT_TRUE(net.RunUntil(
      [&] {
        return Net(a).Client().State() == ClientState::InLobby && Net(b).Client().State() == ClientState::InLobby;
      },
      200));

  // Each player clicks the battle mode; the master's countdown then loads the arena for both.
  for (Device* d : {&a, &b}) {
    Button& battle = *Harness::FindObject(*d, "BattleButton")->GetComponent<Button>();
    On(*d, [&] { UiDriver(*d).ClickDirect(battle); });
    ASSERT_TRUE(net.RunUntil([&] { return Net(*d).Client().InRoom(); }, 100)) << d->Name();
  }
  EXPECT_EQ(Net(a).Client().Room()->Name(), "Room_Battle");
  ASSERT_TRUE(AllIn("Arena", 600));

  // Each device drives the car it selected; both see both cars.
  ASSERT_TRUE(net.RunUntil([&] { return OwnCar(a) && OwnCar(b); }, 100));
  SceneObject& carA = *OwnCar(a);
  SceneObject& carB = *OwnCar(b);
  EXPECT_EQ(carA.Name().rfind("SedanCar", 0), 0u) << carA.Name();
  EXPECT_EQ(carB.Name().rfind("CoupeCar", 0), 0u) << carB.Name();
  const int32_t idA = ViewOf(carA), idB = ViewOf(carB);
  ASSERT_TRUE(net.RunUntil([&] { return Health(a, idB) && Health(b, idA) && Health(a, idB)->playerId != 0; }, 100));
  net.Step(25);
  EXPECT_EQ(Text(a, "MyPowerText"), "Your Power: 100");

  // A races into B's car, which waits head-on 14 m ahead, under real physics.
  Place(a, carA, {0, 0.3f, -8}, 0);
  Place(b, carB, {0, 0.3f, 6}, 180);
  net.Step(50);  // settled on the wheels, and the poses are across
  Hold(a, carA, "RaceButton", true);
  ASSERT_TRUE(net.RunUntil([&] { return Health(b, idB)->CurrentHealth() < 100; }, 300));
  Hold(a, carA, "RaceButton", false);
  const int afterCrash = Health(b, idB)->CurrentHealth();
  EXPECT_GE(afterCrash, 80);  // one crash deals at most 20
  net.Step(10);
  EXPECT_EQ(Text(b, "MyPowerText"), "Your Power: " + std::to_string(afterCrash));
  EXPECT_EQ(Text(a, "OpponentPowerText"), "Opponent Power: " + std::to_string(afterCrash));
  EXPECT_EQ(Text(a, "MyPowerText"), "Your Power: 100");

  // The rest of B's power goes through the same remote call a crash sends.
  NetworkView& bOnA = *Net(a).FindView(idB);
  while (Health(b, idB)->CurrentHealth() > 0) {
    const int damage = std::min(20, Health(b, idB)->CurrentHealth());
    On(a, [&] { bOnA.Call("TakeDamage", RemoteTarget::AllBuffered, damage); });
    net.Step(5);
  }
  net.Step(5);
  EXPECT_EQ(Text(a, "Result"), "YOU WIN ");
  EXPECT_EQ(Text(b, "Result"), "YOU LOSE ");
  EXPECT_EQ(a.Preferences().GetInt("Wins", 0), 1);
  EXPECT_EQ(b.Preferences().GetInt("Wins", 0), 0);

  // Three seconds after the master's result the room is back in the menu.
  net.Step(130);
  EXPECT_EQ(Scene(a), "Arena");
  ASSERT_TRUE(AllIn("MainMenu", 40));
  // The menu's front end leaves the finished match's room as it starts.
  ASSERT_TRUE(net.RunUntil([&] { return !Net(a).Client().InRoom() && !Net(b).Client().InRoom(); }, 50));
}

}  // namespace
}  // namespace redline::testing
