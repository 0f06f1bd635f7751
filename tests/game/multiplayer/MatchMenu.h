#pragma once

#include <string>
#include <vector>

#include "core/TypeRegistry.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/MatchStartButton.h"
#include "multiplayer/MultiplayerTypes.h"
#include "net/views/NetTypes.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/ScreenRect.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

// What the status recorders of one device wrote; it outlives the menu.
struct RecordedStatus {
  std::vector<std::string> lines;
};

// Writes down, for each report, the status text the match front end left in it; it is enabled
// after the front end, so it hears each report just after it.
class StatusRecorder : public RoomCallbacksComponent {
  REDLINE_COMPONENT(StatusRecorder)

 public:
  void OnMasterReady() override { Note("master ready"); }
  void OnRoomJoined() override { Note("joined"); }
  void OnRoomLeft() override { Note("left"); }
  void OnPlayerJoined(const PlayerInfo&) override { Note("player joined"); }
  void OnPlayerLeft(const PlayerInfo&) override { Note("player left"); }

 private:
  void Note(const std::string& report) {
    GetDevice().Slot<RecordedStatus>().lines.push_back(
        report + ": " + Harness::FindObject(GetDevice(), "Status")->GetComponent<Label>()->Text());
  }
};

// One mode record's fields (its button and count label are added by the menu).
inline std::string Mode(const std::string& name, const std::string& scene, int required = 2, int max = 10,
                        float countdown = 2.5f) {
  return R"("modeName": ")" + name + R"(", "sceneName": ")" + scene + R"(", "requiredPlayers": )" +
         std::to_string(required) + R"(, "maxPlayers": )" + std::to_string(max) + R"(, "countdownTime": )" +
         std::to_string(countdown);
}

// A menu: a canvas with one button per mode; apart from it (out of the pointer's way) a count
// label per mode, the status line, the starting panel, the fading preview panel; the front end.
inline std::string MenuScene(const std::vector<std::string>& modes) {
  std::string children, texts, records;
  for (size_t i = 0; i < modes.size(); ++i) {
    std::string n = std::to_string(i);
    std::string x = std::to_string(-300 + 150 * static_cast<int>(i));
    if (!children.empty()) children += ", ";
    children += R"({"name": "Mode)" + n + R"(", "components": [{"type": "ScreenRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 40], "anchoredPosition": [)" +
                x + R"(, 0]}}, {"type": "Image"}, {"id": "button)" + n + R"(", "type": "Button"}]})";
    texts += R"({"name": "Count)" + n + R"(", "components": [{"id": "count)" + n + R"(", "type": "Label"}]},)";
    if (!records.empty()) records += ", ";
    records += "{" + modes[i] + R"(, "button": {"component": "button)" + n + R"("}, "playerCountText": {"component": "count)" +
               n + R"("}})";
  }
  return R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         children + R"(]},
    {"name": "Texts", "children": [)" + texts + R"(
      {"name": "Status", "components": [{"id": "status", "type": "Label"}]},
      {"id": "starting", "name": "StartingPanel", "children": [
        {"name": "StartingText", "components": [{"id": "startingText", "type": "Label"}]}]},
      {"id": "preview", "name": "PreviewPanel", "components": [{"id": "previewGroup", "type": "PanelGroup"}], "children": [
        {"name": "PreviewImage", "components": [{"id": "previewImage", "type": "Image"}]},
        {"name": "PreviewText", "components": [{"id": "previewText", "type": "Label"}]}]}]},
    {"name": "Match", "components": [{"type": "MatchStartButton", "fields": {
      "gameModeButtons": [)" +
         records + R"(],
      "statusText": {"component": "status"}, "startingPanel": {"object": "starting"},
      "startingPanelText": {"component": "startingText"}, "randomPreviewPanel": {"object": "preview"},
      "randomPreviewImage": {"component": "previewImage"}, "randomPreviewText": {"component": "previewText"},
      "previewCanvasGroup": {"component": "previewGroup"}}}, {"type": "StatusRecorder"}]}]})";
}

struct MatchWorld : ::testing::Test {
  NetHarness net;

  MatchWorld() {
    RegisterAllTypes();
    RegisterNetTypes();
    RegisterMultiplayerTypes();
    TypeRegistry::Global().Add<StatusRecorder>();
    for (const char* scene : {"RaceScene", "ArenaScene", "MapA", "MapB", "MapC", "Battle"}) {
      net.Devices().AddSceneText(scene, R"({"objects": [{"name": "In )" + std::string(scene) + R"("}]})");
    }
    net.Devices().AddAssetText("pictures/a.png", "a");
    net.Devices().AddAssetText("pictures/b.png", "b");
  }

  void UseMenu(const std::vector<std::string>& modes) { net.Devices().AddSceneText("MatchMenu", MenuScene(modes)); }

  // A device showing the menu, stepped until its front end has reached the lobby.
  Device& Player(const std::string& name) {
    Device& d = net.AddDevice(name);
    net.Devices().LoadScene(d, "MatchMenu");
    // The buttons side by side (the anchored positions written in the scene do not survive its
    // creation here, so they are set again).
    for (int i = 0;; ++i) {
      SceneObject* button = Harness::FindObject(d, ("Mode" + std::to_string(i)).c_str());
      if (button == nullptr) break;
      net.Devices().With(d, [&] { button->GetComponent<ScreenRect>()->SetAnchoredPosition({-300.0f + 150.0f * i, 0}); });
    }
    EXPECT_TRUE(net.RunUntil([&] { return Client(d).State() == ClientState::InLobby; }, 100));
    return d;
  }

  static RoomClient& Client(Device& d) { return NetHarness::Net(d).Client(); }
  static MatchStartButton& Match(Device& d) { return *Harness::Find<MatchStartButton>(d); }
  static Label& LabelOf(Device& d, const char* object) { return *Harness::FindObject(d, object)->GetComponent<Label>(); }
  static std::string Status(Device& d) { return LabelOf(d, "Status").Text(); }
  static bool StartingShown(Device& d) { return Match(d).startingPanel->ActiveSelf(); }
  static bool PreviewShown(Device& d) { return Match(d).randomPreviewPanel->ActiveSelf(); }
  static std::vector<std::string>& Recorded(Device& d) { return d.Slot<RecordedStatus>().lines; }

  void Click(Device& d, int mode) {
    UiDriver ui(d);
    Button& button = *Harness::FindObject(d, ("Mode" + std::to_string(mode)).c_str())->GetComponent<Button>();
    ASSERT_TRUE(ui.Click(button));
  }
  bool InRoom(Device& d, const std::string& room) {
    return Client(d).InRoom() && Client(d).Room()->Name() == room;
  }
  bool WaitInRoom(Device& d, const std::string& room, int frames = 50) {
    return net.RunUntil([&] { return InRoom(d, room); }, frames);
  }
  bool WaitScene(const std::vector<Device*>& devices, const std::string& scene, int frames) {
    return net.RunUntil(
        [&] {
          for (Device* d : devices)
            if (d->Scenes().ActiveSceneName() != scene) return false;
          return true;
        },
        frames);
  }
};

}  // namespace redline::testing
