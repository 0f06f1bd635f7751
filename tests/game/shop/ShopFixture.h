#pragma once

// A phone with the hub on the scripted services fake, the ad toolkit started in test mode, and
// a small shop screen over three test cars and an empty slot:
//   Starter (price 0, granted on the first run), Hatch (100), an empty slot, Wagon (300, no model).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdToolkit.h"
#include "core/SceneManager.h"
#include "core/prefs/LocalPreferences.h"
#include "garage/CarManager.h"
#include "garage/CarShopUI.h"
#include "garage/GarageTypes.h"
#include "garage/ShopTypes.h"
#include "harness/Harness.h"
#include "online/services/FakePlayerServices.h"
#include "services/AdSettings.h"
#include "ui/Label.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

inline constexpr const char* kRewarded = "Rewarded_Android";

inline std::string CarText(const std::string& name, int price, const std::string& showroom) {
  return R"({"type": "CarData", "fields": {"carName": ")" + name + R"(", "price": )" + std::to_string(price) +
         R"(, "gamePrefab": ")" + name + R"(Car", "showroomPrefab": ")" + showroom + R"("}})";
}

// The hub alone, kept across loads, so a test chooses when the shop opens.
inline std::string HubScene(int coins) {
  return R"({"objects": [{"name": "Hub", "components": [{"type": "CarManager", "fields": {
      "allCars": ["cars/shop/Starter", "cars/shop/Hatch", null, "cars/shop/Wagon"], "coins": )" +
         std::to_string(coins) + "}}]}]}";
}

// The shop screen: three labels, a picture, four buttons in a row on the canvas, and a stand.
// The buttons are placed by anchors alone: a root canvas fitted to the screen at its creation
// lays out its children before theirs and loses their anchored positions.
inline std::string ShopScene() {
  const auto button = [](const std::string& id, const std::string& name, const std::string& x) {
    const std::string at = "[" + x + ", 0.2]";
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "components": [
        {"type": "ScreenRect", "fields": {"anchorMin": )" + at + R"(, "anchorMax": )" + at + R"(, "sizeDelta": [100, 50]}},
        {"type": "Image"}, {"type": "Button"}]})";
  };
  return R"({"objects": [
    {"id": "stand", "name": "Stand", "position": [2, 0.5, 6], "rotation": [0, 90, 0]},
    {"name": "Shop", "components": [{"type": "CarShopUI", "fields": {
      "carNameText": {"object": "carName"}, "priceText": {"object": "price"}, "coinsText": {"object": "coins"},
      "carImageUI": {"object": "carImage"}, "buyButton": {"object": "buy"}, "selectButton": {"object": "select"},
      "nextButton": {"object": "next"}, "prevButton": {"object": "prev"}, "displayAnchor": {"object": "stand"}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "carName", "name": "CarName", "components": [{"type": "Label", "fields": {"text": "-"}}]},
      {"id": "price", "name": "Price", "components": [{"type": "Label", "fields": {"text": "-"}}]},
      {"id": "coins", "name": "Coins", "components": [{"type": "Label", "fields": {"text": "-"}}]},
      {"id": "carImage", "name": "CarImage", "components": [{"type": "Image"}]},
      )" + button("prev", "Prev", "0.125") +
         ",\n" + button("next", "Next", "0.375") + ",\n" + button("buy", "Buy", "0.625") + ",\n" +
         button("select", "Select", "0.875") + "]}]}";
}

struct ShopFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.25f)};  // the hub wait of 3 s is 12 frames
  Device* d = nullptr;
  FakePlayerServices* services = nullptr;

  ShopFixture() {
    RegisterGarageTypes();
    RegisterShopTypes();
    h.AddAssetText("cars/shop/Starter.json", CarText("Starter", 0, "StarterModel"));
    h.AddAssetText("cars/shop/Hatch.json", CarText("Hatch", 100, "HatchModel"));
    h.AddAssetText("cars/shop/Wagon.json", CarText("Wagon", 300, ""));
    h.AddTemplateText("StarterModel", R"({"name": "StarterModel", "children": [{"name": "Body"}]})");
    h.AddTemplateText("HatchModel", R"({"name": "HatchModel", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})");
    h.AddSceneText("Shop", ShopScene());
    Launch();
  }

  // A new phone with empty preferences (the last one goes), the ad toolkit running.
  void Launch() {
    if (d) h.RemoveDevice(*d);
    d = &h.AddDevice("phone");
    services = &FakePlayerServices::Install(*d);
    services->Script(FakeOperation::SignInAnonymously, FakeReply::Manual());
    AdToolkit& ads = AdToolkit::Of(*d);
    AdSettings::Install(ads);
    h.With(*d, [&] {
      UiEventSystem::Of(*d).SetScreenSize({800, 600});
      ads.Initialize("test-game", true);
    });
    h.Step();
  }

  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(*d, std::forward<F>(f));
  }

  // The hub with this balance, ready (the cloud refuses at once: nobody is signed in).
  void StartHub(int coins) {
    h.AddSceneText("Hub", HubScene(coins));
    h.LoadScene(*d, "Hub");
    h.Step();
    ASSERT_TRUE(Hub().IsReady());
  }
  void OpenShop() { h.LoadScene(*d, "Shop"); }

  CarManager& Hub() {
    CarManager* hub = On([] { return CarManager::Instance(); });
    if (!hub) throw std::runtime_error("no hub");
    return *hub;
  }
  CarShopUI& Shop() {
    CarShopUI* shop = Harness::Find<CarShopUI>(*d);
    if (!shop) throw std::runtime_error("no shop");
    return *shop;
  }
  AdToolkit& Ads() { return AdToolkit::Of(*d); }
  TestModeAdProvider& Provider() { return Ads().Provider(); }
  AssetRef<CarData> Car(const std::string& name) {
    for (const auto& car : Hub().allCars)
      if (car && car->carName == name) return car;
    ADD_FAILURE() << "no car " << name;
    return {};
  }

  // An object by name; the canvas's children also while hidden.
  SceneObject& Element(const std::string& name) {
    SceneObject* o = Harness::FindObject(*d, name);
    if (SceneObject* canvas = Harness::FindObject(*d, "Canvas"); !o && canvas) o = canvas->FindChild(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  std::string Text(const std::string& label) { return UiDriver::Shown(*Element(label).GetComponent<Label>()); }
  bool Visible(const std::string& button) { return Element(button).ActiveSelf(); }
  Button& ButtonNamed(const std::string& name) { return *Element(name).GetComponent<Button>(); }
  // Taps the button as a player would; false when it was not what the tap hit.
  bool Click(const std::string& button) { return UiDriver(*d).Click(ButtonNamed(button)); }
  // What the screen shows: name, price line, balance line.
  std::vector<std::string> Screen() { return {Text("CarName"), Text("Price"), Text("Coins")}; }
  SceneObject& Stand() { return Element("Stand"); }

  // A buy click on a car the coins do not reach, answered by an ad that ends in this state.
  void WatchAd(AdShowCompletionState state) {
    Provider().ScriptShow(kRewarded, {.state = state});
    ASSERT_TRUE(Click("Buy"));
    AnswerAds();
  }
  void AnswerAds() { ASSERT_TRUE(h.RunUntil([&] { return Provider().PendingAnswers() == 0; }, 10)); }
  int Requests(AdToolkit::Request::Kind kind) { return Ads().CountRequests(kind); }

  LocalPreferences& Prefs() { return d->Preferences(); }
  bool Logged(LogLevel level, const std::string& text) const { return d->Logs().Contains(level, text); }
};

}  // namespace redline::testing
