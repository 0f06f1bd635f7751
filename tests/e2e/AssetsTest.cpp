// The menu's modes and the arena's spawner and HUD as shipped, and each car template carries
// what the battle needs on its root.
#include <string>
#include <utility>
#include <vector>

#include "E2eWorld.h"
#include "ads/AdToolkit.h"
#include "arena/CarHealth.h"
#include "arena/HealthUIManager.h"
#include "core/AssetStore.h"
#include "core/Objects.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/MatchStartButton.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "ui/Label.h"
#include "services/AdSettings.h"

namespace redline::testing {
namespace {

// Checks shipped content rather than play: one test loads the menu and the arena on a single
// device and looks up what they hold, the other creates each car template in a room of two and
// inspects the owner's car and its remote copy. Pointers are asserted before they are used, while
// plain content checks are expectations, so one run can report several missing pieces.
struct Assets : E2eWorld {};

TEST_F(Assets, TheMenuOffersEveryModeInItsShippedSceneAndTheArenaHasItsSpawnerAndHud) {
  Device& d = Player("d", "Sedan");
  net.Devices().LoadScene(d, "MainMenu");
  MatchStartButton* menu = Harness::Find<MatchStartButton>(d);
  ASSERT_NE(menu, nullptr);
  // Order matters, since entries are compared by index. Mode and scene names may differ: "Chase"
  // must open "PoliceChase".
  const std::vector<std::pair<std::string, std::string>> modes{
      {"Battle", "Arena"}, {"Football", "Football"}, {"Race", "Race"}, {"Chase", "PoliceChase"}};
  // Stops the test on a mismatch, because the loop below indexes the menu's list by the size of
  // this one.
  ASSERT_EQ(menu->gameModeButtons.size(), modes.size());
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const auto& mode = menu->gameModeButtons[i];
    EXPECT_EQ(mode.modeName, modes[i].first);
    EXPECT_EQ(mode.sceneName, modes[i].second);
    EXPECT_NE(mode.button.Get(), nullptr) << mode.modeName;
    EXPECT_NE(mode.playerCountText.Get(), nullptr) << mode.modeName;
    EXPECT_TRUE(d.Assets().Exists(AssetStore::ScenePath(mode.sceneName))) << mode.sceneName;
  }
  EXPECT_NE(Harness::Find<CarManager>(d), nullptr);
  // Written after the menu has loaded, so the label must pick the count up during the following
  // step: 3 wins has to read as rank "Skilled".
  d.Preferences().SetInt("Wins", 3);
  net.Step();
  EXPECT_EQ(Harness::FindObject(d, "Rank")->GetComponent<Label>()->Text(), "Wins: 3\nRank: Skilled");

  net.Devices().LoadScene(d, "Arena");
  CarSpawner* spawner = Harness::Find<CarSpawner>(d);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->spawnPoints.size(), 4u);
  // The right count is not enough, as a slot can exist and still refer to nothing.
  for (const auto& p : spawner->spawnPoints) EXPECT_NE(p.Get(), nullptr);
  HealthUIManager* hud = Harness::Find<HealthUIManager>(d);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->myPowerSlider && hud->myPowerText && hud->opponentPowerSlider && hud->opponentPowerText &&
              hud->resultText);
}

TEST_F(Assets, EachCarTemplateIsANetworkedBattleCar) {
  Device& a = Player("a", "Sedan");
  Device& b = Player("b", "Sedan");
  // With no objects in the scene, the cars under test come only from the Instantiate calls below.
  net.Devices().AddSceneText("Empty", R"({"objects": []})");
  for (Device* d : {&a, &b}) net.Devices().LoadScene(*d, "Empty");
  // Both devices join before a car is created, since the check on b needs a copy to arrive there.
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Check"));
  for (const char* name : {"SedanCar", "CoupeCar", "RoadsterCar"}) {
    SceneObject* car = On(a, [&] { return NetworkSystem::Of(a).Instantiate(name, {0, 1, 0}, Quaternion::Identity()); });
    ASSERT_NE(car, nullptr) << name;
    EXPECT_EQ(car->Tag(), "Car") << name;
    EXPECT_NE(car->GetComponent<RigidBody>(), nullptr) << name;
    BoxCollider* box = car->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << name;
    EXPECT_FALSE(box->isTrigger) << name;
    EXPECT_NE(car->GetComponent<CarHealth>(), nullptr) << name;
    auto* controller = car->GetComponent<MultiplayerCarControllerWithPowers>();
    ASSERT_NE(controller, nullptr) << name;
    // Walks the fields by address, so a failure names the template but not which wheel is unset.
    for (const auto* wheel : {&controller->frontLeftCollider, &controller->frontRightCollider,
                              &controller->rearLeftCollider, &controller->rearRightCollider})
      EXPECT_NE(wheel->Get(), nullptr) << name;
    for (const auto* mesh : {&controller->frontLeftMesh, &controller->frontRightMesh, &controller->rearLeftMesh,
                             &controller->rearRightMesh})
      EXPECT_NE(mesh->Get(), nullptr) << name;
    for (const auto* button : {&controller->raceButton, &controller->reverseButton, &controller->leftButton,
                               &controller->rightButton, &controller->brakeButton, &controller->powerButton})
      EXPECT_NE(button->Get(), nullptr) << name;
    // The canvas shows on the owner only.
    const int32_t id = car->GetComponent<NetworkView>()->ViewId();
    // The copy reaches b some steps later under the same view id. Asserting it here keeps the
    // lookup below from dereferencing null.
    ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(b).FindView(id) != nullptr; }, 30)) << name;
    EXPECT_TRUE(controller->playerCanvas->ActiveSelf()) << name;
    auto* copy = NetworkSystem::Of(b).FindView(id)->GetComponent<MultiplayerCarControllerWithPowers>();
    EXPECT_FALSE(copy->playerCanvas->ActiveSelf()) << name;
  }
  // Checked after the loop, so it covers errors logged on either device for all three templates.
  for (Device* d : {&a, &b}) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name();
}

}  // namespace
}  // namespace redline::testing
