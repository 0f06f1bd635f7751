#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "E2eWorld.h"
#include "ads/AdToolkit.h"
#include "core/SceneObject.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "services/AdSettings.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

// Players of whole matches: each starts the shipped "MainMenu", clicks a mode's button as a
// player does and follows the master into the mode's scene. Steps go frame by frame, with a
// condition that also serves as the players' hands between frames.
struct MatchWorld : E2eWorld {
  using E2eWorld::E2eWorld;

  std::vector<Device*> players;
  int frame = 0;

  Device& MenuPlayer(const std::string& name, const std::string& car = "Sedan") {
    Device& d = Player(name, car);
    AdSettings::Install(AdToolkit::Of(d));
    UiEventSystem::Of(d).SetScreenSize({1280, 720});
    players.push_back(&d);
    return d;
  }
  void AddPlayers(std::initializer_list<std::pair<const char*, const char*>> namesAndCars) {
    for (const auto& [name, car] : namesAndCars) MenuPlayer(name, car);
  }
  void StartTheMenu(const std::vector<Device*>& who) {
    for (Device* d : who) net.Devices().LoadScene(*d, "MainMenu");
  }
  void StartTheMenu() { StartTheMenu(players); }

  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static int32_t Actor(Device& d) { return Net(d).Client().LocalPlayer().actor; }
  static int32_t ViewOf(const SceneObject& car) { return car.GetComponent<NetworkView>()->ViewId(); }
  static SceneObject* CarOn(Device& d, int32_t view) {
    NetworkView* v = Net(d).FindView(view);
    return v ? &v->Object() : nullptr;
  }
  static std::string Text(Device& d, const char* object) { return Harness::LabelText(d, object); }
  static std::string Errors(Device& d) { return Harness::ErrorLines(d); }

  void Step(int frames = 1) {
    net.Step(frames);
    frame += frames;
  }
  // Steps until the condition holds; the condition also runs between frames as the players'
  // hands, so it sees every frame.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  bool All(const std::vector<Device*>& who, const std::function<bool(Device&)>& holds, int maxFrames) {
    return RunUntil([&] { return std::all_of(who.begin(), who.end(), [&](Device* d) { return holds(*d); }); },
                    maxFrames);
  }
  bool All(const std::function<bool(Device&)>& holds, int maxFrames) { return All(players, holds, maxFrames); }
  int Frames(float seconds) { return static_cast<int>(seconds / net.Devices().FrameTime()) + 1; }
  std::string Scenes(const std::vector<Device*>& who) {
    std::ostringstream out;
    for (Device* d : who) out << d->Name() << ": " << Scene(*d) << "; ";
    return out.str();
  }
  std::string Scenes() { return Scenes(players); }

  // Each of them clicks the mode's button once it is in the lobby, and joins a room.
  void ClickMode(const std::vector<Device*>& who, const char* button) {
    ASSERT_TRUE(All(who, [](Device& d) { return Net(d).Client().State() == ClientState::InLobby; }, Frames(10)))
        << "not every device reached the lobby";
    for (Device* d : who) {
      Button& mode = *Harness::FindObject(*d, button)->GetComponent<Button>();
      EXPECT_TRUE(On(*d, [&] { return UiDriver(*d).Click(mode); })) << button << " is covered on " << d->Name();
      ASSERT_TRUE(RunUntil([&] { return Net(*d).Client().InRoom(); }, Frames(5))) << d->Name() << " joined no room";
    }
  }
  // The countdown runs out and the master's load takes them all into the scene.
  void FollowTheMaster(const std::vector<Device*>& who, const std::string& scene) {
    ASSERT_TRUE(All(who, [&](Device& d) { return Scene(d) == scene; }, Frames(25)))
        << "not every device followed the master into " << scene << ": " << Scenes(who);
  }
  void BackInTheMenu(const std::vector<Device*>& who, float withinSeconds) {
    ASSERT_TRUE(All(who, [](Device& d) { return Scene(d) == "MainMenu" && !Net(d).Client().InRoom(); },
                    Frames(withinSeconds)))
        << "not back in the menu: " << Scenes(who);
  }
  // The player quits the game: its connection closes, and it plays no more.
  void Quit(Device& d) {
    On(d, [&] { Net(d).Client().Disconnect(DisconnectCause::ApplicationQuit); });
    std::erase(players, &d);
  }
};

}  // namespace redline::testing
