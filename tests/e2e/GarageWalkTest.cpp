// The garage reached from the shipped main menu, walked as a player would: into the garage,
// through the shop to a locked car, buy and select it, back to the menu (a second arrival, so
// the interstitial follows), and into a battle where that car is the one spawned, on both
// devices. Also the layout of both screens at the 1280x720 reference: no two buttons that show
// together overlap, and all lie on the screen.
#include <array>
#include <tuple>
#include <vector>

#include "E2eWorld.h"
#include "ads/AdToolkit.h"
#include "garage/CarPaintStore.h"
#include "garage/CarPreviewSpawner.h"
#include "garage/CarShopUI.h"
#include "multiplayer/CarSpawner.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "render/MeshRenderer.h"
#include "services/AdSettings.h"
#include "services/SceneTransitionAdManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct GarageWalk : E2eWorld {
  // A returning player who owns the starting car only and has saved up 2000 coins; the
  // game's ad placements as the game's device has them.
  Device& Starter(const std::string& name) {
    Device& d = Player(name, "Sedan");
    d.Preferences().SetString("UnlockedCars", "Sedan");
    d.Preferences().SetInt("Coins", 2000);
    AdSettings::Install(AdToolkit::Of(d));
    AtReferenceSize(d);
    return d;
  }
  static void AtReferenceSize(Device& d) { UiEventSystem::Of(d).SetScreenSize({1280, 720}); }
  // Taps the button under the named object where the player sees it, then lets a frame run.
  void Click(Device& d, const char* object) {
    SceneObject* element = Harness::FindObject(d, object);
    ASSERT_NE(element, nullptr) << object;
    Button& button = *element->GetComponent<Button>();
    ASSERT_TRUE(button.IsInteractable()) << object;
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(button); })) << object << " is covered";
    net.Step();
  }
  static std::string Text(Device& d, const char* object) {
    return Harness::FindObject(d, object)->GetComponent<Label>()->Text();
  }
  static CarShopUI* Shop(Device& d) { return Harness::Find<CarShopUI>(d); }
  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }
  // The copy on d of a car that another device owns.
  static SceneObject* CopyOn(Device& d, SceneObject& car) {
    NetworkView* view = NetworkSystem::Of(d).FindView(car.GetComponent<NetworkView>()->ViewId());
    return view ? &view->Object() : nullptr;
  }
  // Both players start the menu; a goes into the garage, b stays.
  void OpenTheGarageWhileTheOtherWaits(Device& a, Device& b) {
    AtReferenceSize(b);
    for (Device* d : {&a, &b}) net.Devices().LoadScene(*d, "MainMenu");
    ASSERT_TRUE(net.RunUntil([&] { return On(a, [] { return CarManager::Instance()->IsReady(); }); }, 100));
    Click(a, "GarageButton");
    ASSERT_EQ(Scene(a), "Garage");
    ASSERT_TRUE(net.RunUntil([&] { return Shop(a) && Shop(a)->IsSetup(); }, 100));
  }
  // Both players, in the menu, pick the battle; the master's countdown takes them to the arena,
  // where each sees the other's car.
  void EnterTheBattle(Device& a, Device& b) {
    for (Device* d : {&a, &b}) {
      ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(*d).Client().State() == ClientState::InLobby; }, 300))
          << d->Name();
      Click(*d, "BattleButton");
      ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(*d).Client().InRoom(); }, 100)) << d->Name();
    }
    ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "Arena" && Scene(b) == "Arena"; }, 600));
    ASSERT_TRUE(net.RunUntil([&] { return OwnCar(a) && OwnCar(b); }, 100));
    ASSERT_TRUE(net.RunUntil([&] { return CopyOn(b, *OwnCar(a)) && CopyOn(a, *OwnCar(b)); }, 100));
  }
};

TEST_F(GarageWalk, BuyALockedCarInTheGarageAndDriveItInTheNextBattle) {
  Device& a = Starter("a");
  Device& b = Player("b", "Coupe");
  ASSERT_NO_FATAL_FAILURE(OpenTheGarageWhileTheOtherWaits(a, b));
  EXPECT_EQ(Text(a, "CarName"), "Sedan");
  EXPECT_EQ(Text(a, "Coins"), "Coins: 2000");

  // Past the Coupe to the Roadster, which the player does not own yet.
  Click(a, "Next");
  EXPECT_EQ(Text(a, "CarName"), "Coupe");
  Click(a, "Next");
  EXPECT_EQ(Text(a, "CarName"), "Roadster");
  EXPECT_EQ(Text(a, "Price"), "Price: 1500");
  Click(a, "Buy");
  EXPECT_EQ(Text(a, "Price"), "Unlocked");
  EXPECT_EQ(Text(a, "Coins"), "Coins: 500");
  Click(a, "Select");
  EXPECT_EQ(On(a, [] { return CarManager::Instance()->GetSelectedCar()->carName; }), "Roadster");
  EXPECT_EQ(a.Preferences().GetString("SelectedCar"), "Roadster");

  Click(a, "Back");
  ASSERT_EQ(Scene(a), "MainMenu");
  // The second arrival in the menu brings the interstitial half a second later; once it has
  // run to its end the count starts again.
  ASSERT_TRUE(net.RunUntil([&] { return a.Logs().Count(LogLevel::Info, "Showing interstitial ad") == 1; }, 100));
  EXPECT_EQ(a.Logs().Count(LogLevel::Info, "Returned to MainMenu. Count: 2"), 1);
  ASSERT_TRUE(net.RunUntil(
      [&] { return a.Logs().Count(LogLevel::Info, "Ad completed: Interstitial_Android with state: Completed") == 1; },
      100));
  EXPECT_EQ(On(a, [] { return SceneTransitionAdManager::Instance()->SceneReturnCount(); }), 0);
  // The garage's and the menu's later copies of the manager went at once: one manager, one start.
  EXPECT_EQ(a.GetWorld().FindComponents<SceneTransitionAdManager>(true).size(), 1u);
  EXPECT_EQ(AdToolkit::Of(a).CountRequests(AdToolkit::Request::Kind::Initialize), 1);

  // Both players pick the battle; the master's countdown takes them to the arena.
  ASSERT_NO_FATAL_FAILURE(EnterTheBattle(a, b));
  for (const auto& [own, other, car] : {std::tuple{&a, &b, "RoadsterCar"}, {&b, &a, "CoupeCar"}}) {
    EXPECT_EQ(OwnCar(*own)->Name().rfind(car, 0), 0u) << OwnCar(*own)->Name();
    EXPECT_EQ(CopyOn(*other, *OwnCar(*own))->Name().rfind(car, 0), 0u) << CopyOn(*other, *OwnCar(*own))->Name();
  }
  EXPECT_EQ(a.Logs().Count(LogLevel::Error), 0);
}

// Paint travels as the match's paint does: the owner's car sends it to every copy when it is
// spawned, so the other player sees it on the copy; the choice is kept for the next launch.
TEST_F(GarageWalk, PaintTheSelectedCarInTheGarageAndSeeItOnItsCopyInTheNextBattle) {
  Device& a = Starter("a");
  Device& b = Player("b", "Coupe");
  ASSERT_NO_FATAL_FAILURE(OpenTheGarageWhileTheOtherWaits(a, b));

  const auto preview = [&](Device& d) {
    return On(d, [&] { return Harness::Find<CarPreviewSpawner>(d)->PreviewInstance(); });
  };
  const auto previewBody = [&](Device& d) { return preview(d)->FindChild("Body")->GetComponent<MeshRenderer>()->GetColor(); };
  ASSERT_TRUE(net.RunUntil([&] { return preview(a) != nullptr; }, 100));
  // The swatch's own colour, as the preferences keep it (8 bits a channel).
  const Color red = *CarPaintStore::Parse("#D91A1A");
  EXPECT_NE(previewBody(a), red);
  Click(a, "PaintRed");
  EXPECT_EQ(previewBody(a), red);
  EXPECT_EQ(a.Preferences().GetString("CarPaint_Sedan"), "#D91A1A");
  Click(a, "Back");
  ASSERT_EQ(Scene(a), "MainMenu");

  ASSERT_NO_FATAL_FAILURE(EnterTheBattle(a, b));
  const auto bodyOf = [](SceneObject& car) { return car.FindChild("Body")->GetComponent<MeshRenderer>()->GetColor(); };
  ASSERT_TRUE(net.RunUntil([&] { return bodyOf(*CopyOn(b, *OwnCar(a))) == red; }, 200))
      << "the copy stayed " << bodyOf(*CopyOn(b, *OwnCar(a))).r;
  EXPECT_EQ(bodyOf(*OwnCar(a)), red);
  // The unpainted player's car keeps the colour that tells it apart, on both devices.
  EXPECT_EQ(bodyOf(*CopyOn(a, *OwnCar(b))), bodyOf(*OwnCar(b)));
  EXPECT_NE(bodyOf(*OwnCar(b)), red);
  EXPECT_EQ(a.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(a);
}

using Box = std::array<float, 4>;  // left, bottom, right, top

Box BoxOf(const ScreenRect& rect) {
  const auto c = rect.ScreenCorners();
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}
bool Overlap(const Box& p, const Box& q) { return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3]; }

TEST_F(GarageWalk, ButtonsThatShowTogetherDoNotOverlapAndLieOnTheScreen) {
  Device& d = Starter("d");
  for (const char* scene : {"MainMenu", "Garage"}) {
    net.Devices().LoadScene(d, scene);
    net.Step(20);  // the shop shows either Buy or Select once it is set up
    std::vector<std::pair<std::string, Box>> shown;
    for (Button* button : d.GetWorld().FindComponents<Button>())
      if (button->IsActiveAndEnabled()) shown.emplace_back(button->Object().Name(), BoxOf(*button->GetComponent<ScreenRect>()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Box& box = shown[i].second;
      EXPECT_TRUE(box[0] >= 0 && box[1] >= 0 && box[2] <= 1280 && box[3] <= 720) << scene << ": " << shown[i].first;
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(box, shown[j].second)) << scene << ": " << shown[i].first << " and " << shown[j].first;
    }
  }
}

}  // namespace
}  // namespace redline::testing
