#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/ArenaTypes.h"
#include "arena/CarHealth.h"
#include "arena/HealthUIManager.h"
#include "core/Objects.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline::testing {

// The HUD's five widgets and the manager, as an arena scene carries them.
inline std::string HudObjects(const std::string& prefix = "") {
  auto widget = [&](const std::string& id, const char* type) {
    return R"({"id": ")" + prefix + id + R"(", "name": ")" + prefix + id + R"(", "components": [{"type": ")" + type +
           R"("}]}, )";
  };
  auto ref = [&](const std::string& id) { return R"({"object": ")" + prefix + id + R"("})"; };
  return widget("mySlider", "Slider") + widget("myText", "Label") + widget("opponentSlider", "Slider") +
         widget("opponentText", "Label") + widget("result", "Label") + R"({"name": ")" + prefix +
         R"(Hud", "components": [{"type": "HealthUIManager", "fields": {"myPowerSlider": )" + ref("mySlider") +
         R"(, "myPowerText": )" + ref("myText") + R"(, "opponentPowerSlider": )" + ref("opponentSlider") +
         R"(, "opponentPowerText": )" + ref("opponentText") + R"(, "resultText": )" + ref("result") + "}}]}";
}

// Devices in one room on an in-process server; "Lobby" to start in, "Arena" with the HUD,
// "Pit" without one, a stub "MainMenu", and the "BattleCar" template (floating, no gravity).
struct ArenaWorld : ::testing::Test {
  NetHarness net;

  ArenaWorld() {
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterArenaTypes();
      return true;
    }();
    (void)registered;
    Harness& h = net.Devices();
    h.AddSceneText("Lobby", R"({"objects": []})");
    h.AddSceneText("MainMenu", R"({"objects": []})");
    h.AddSceneText("Pit", R"({"objects": []})");
    h.AddSceneText("Arena", R"({"objects": [)" + HudObjects() + "]}");
    h.AddTemplateText("BattleCar", R"({"name": "BattleCar", "tag": "Car", "components": [
        {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "NetworkView", "fields": {"observed": ["CarHealth"]}}, {"type": "CarHealth"}]})");
  }

  Device& AddPlayer(const std::string& name) { return net.AddPlayer(name, "Lobby"); }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static int32_t Actor(Device& d) { return NetHarness::Actor(d); }

  // Players join in order (the first is master) and follow the master into the scene.
  void StartMatch(const std::vector<Device*>& players, const std::string& scene = "Arena") {
    ASSERT_TRUE(net.PutInRoom(players, "Room_Battle"));
    ASSERT_TRUE(net.LoadSceneForRoom(*players.front(), scene));
  }

  // Each player creates its own car; returns the view ids, and steps until every copy exists
  // and has its owner's id.
  std::vector<int32_t> CreateCars(const std::vector<Device*>& players) {
    std::vector<int32_t> ids;
    float x = 0;
    for (Device* d : players) {
      SceneObject* car = On(*d, [&] { return Net(*d).Instantiate("BattleCar", {x, 0, 0}, Quaternion::Identity()); });
      EXPECT_NE(car, nullptr);
      if (car) ids.push_back(car->GetComponent<NetworkView>()->ViewId());
      x += 10;
    }
    EXPECT_TRUE(net.RunUntil(
        [&] {
          for (Device* d : players)
            for (std::size_t i = 0; i < ids.size(); ++i) {
              CarHealth* h = Health(*d, ids[i]);
              if (!h || h->playerId != Actor(*players[i])) return false;
            }
          return true;
        },
        60));
    return ids;
  }

  static CarHealth* Health(Device& d, int32_t view) {
    NetworkView* v = Net(d).FindView(view);
    return v ? v->GetComponent<CarHealth>() : nullptr;
  }
  static BoxCollider& Box(Device& d, int32_t view) { return *Net(d).FindView(view)->GetComponent<BoxCollider>(); }

  // A contact of the striker's car with the struck car's copy, on the striker's device.
  void Hit(Device& striker, int32_t car, int32_t struck, float speed) {
    On(striker, [&] {
      PhysicsWorld::Of(striker).DeliverContact(PhysicsWorld::Phase::Enter, Box(striker, car), Box(striker, struck),
                                               {speed, 0, 0});
    });
  }
  // Hits with an injected damage, each a little over the one-second cooldown after the last.
  void HitRepeatedly(Device& striker, int32_t car, int32_t struck, int damage, int times) {
    for (int i = 0; i < times; ++i) {
      striker.GetRandom().InjectInt(damage);
      Hit(striker, car, struck, 12.0f);
      net.Step(51);
    }
  }

  // A widget by its object's name, also on an inactive object.
  template <class T>
  static T& Widget(Device& d, const std::string& object) {
    for (T* w : d.GetWorld().FindComponents<T>(true))
      if (w->Object().Name() == object && !w->Object().IsDestroyRequested()) return *w;
    throw std::runtime_error("no widget " + object + " on " + d.Name());
  }
  static std::string Text(Device& d, const std::string& object) { return Widget<Label>(d, object).Text(); }
  static bool ResultShown(Device& d) { return Widget<Label>(d, "result").Object().ActiveSelf(); }
  static int Wins(Device& d) { return d.Preferences().GetInt("Wins", 0); }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
};

}  // namespace redline::testing
