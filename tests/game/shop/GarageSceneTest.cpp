// The garage scene as shipped, walked as a player would: browse the cars on the stand, buy one,
// select it, and find it on the preview's podium on the next visit.
#include "ShopFixture.h"
#include "garage/CarPreviewSpawner.h"
#include "services/ServicesTypes.h"

namespace redline::testing {
namespace {

struct GarageScene : ShopFixture {
  GarageScene() { RegisterServicesTypes(); }
  void Enter() {
    h.LoadScene(*d, "Garage");
    h.Step();
  }
  std::string OnStand() {
    SceneObject* model = Shop().CurrentDisplayCar();
    return model ? model->Name() : "";
  }
  std::string OnPodium() {
    SceneObject* model = Harness::Find<CarPreviewSpawner>(*d)->PreviewInstance();
    return model ? model->Name() : "";
  }
};

TEST_F(GarageScene, BrowseBuySelectAndFindTheCarOnThePodiumNextTime) {
  // A returning player with 1000 coins and the starting car.
  Prefs().SetInt("Coins", 1000);
  Prefs().SetString("UnlockedCars", "Sedan");
  Prefs().SetString("SelectedCar", "Sedan");
  Prefs().SetInt("IsFirstTime", 1);
  Enter();
  EXPECT_EQ(Screen(), (std::vector<std::string>{"Sedan", "Unlocked", "Coins: 1000"}));
  EXPECT_EQ(Text("Detail"), "Selected");
  EXPECT_EQ(OnStand(), "SedanShowroom(Copy)");
  EXPECT_EQ(OnPodium(), "SedanShowroom(Copy)");

  ASSERT_TRUE(Click("Next"));
  EXPECT_EQ(Screen(), (std::vector<std::string>{"Coupe", "Price: 500", "Coins: 1000"}));
  EXPECT_EQ(OnStand(), "CoupeShowroom(Copy)");
  ASSERT_TRUE(Click("Buy"));
  EXPECT_EQ(Screen(), (std::vector<std::string>{"Coupe", "Unlocked", "Coins: 500"}));
  EXPECT_EQ(Text("Detail"), "");
  ASSERT_TRUE(Click("Select"));
  EXPECT_EQ(Prefs().GetString("SelectedCar"), "Coupe");
  EXPECT_EQ(Text("Detail"), "Selected");

  ASSERT_TRUE(Click("Next"));  // the Roadster is out of reach: ads are offered
  EXPECT_EQ(Screen(), (std::vector<std::string>{"Roadster", "Not enough coins! Watch 2 ads to unlock", "Coins: 500"}));
  EXPECT_EQ(Text("Detail"), "Price: 1500") << "the price the ads stand in for";
  EXPECT_EQ(OnStand(), "RoadsterShowroom(Copy)");
  WatchAd(AdShowCompletionState::Completed);
  EXPECT_EQ(Text("Detail"), "Watch 1 more ads to unlock Roadster.");
  ASSERT_TRUE(Click("Next"));
  EXPECT_EQ(Text("CarName"), "Sedan");

  // Back in the garage later: the podium shows the selection and the carousel starts there.
  h.AddSceneText("Elsewhere", R"({"objects": []})");
  h.LoadScene(*d, "Elsewhere");
  Enter();
  EXPECT_EQ(OnPodium(), "CoupeShowroom(Copy)");
  EXPECT_EQ(Text("CarName"), "Coupe");
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace redline::testing
