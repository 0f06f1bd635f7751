#pragma once

#include <string>
#include <vector>

#include "core/TypeRegistry.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/MultiplayerTypes.h"
#include "net/views/NetTypes.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

// Writes down, after each report, what a label showed: enabled after the front end, it hears
// each report just after it.
struct RecordedLabel {
  std::string object = "Status";
  std::vector<std::string> lines;
};

class LabelRecorder : public RoomCallbacksComponent {
  REDLINE_COMPONENT(LabelRecorder)

 public:
  void OnMasterReady() override { Note("master ready"); }
  void OnDisconnected(DisconnectCause) override { Note("disconnected"); }
  void OnRoomCreated() override { Note("created"); }
  void OnRoomJoined() override { Note("joined"); }
  void OnRandomJoinFailed(FailureCode, const std::string&) override { Note("random failed"); }
  void OnPlayerJoined(const PlayerInfo&) override { Note("player joined"); }
  void OnPlayerLeft(const PlayerInfo&) override { Note("player left"); }

 private:
  void Note(const std::string& report) {
    RecordedLabel& r = GetDevice().Slot<RecordedLabel>();
    SceneObject* label = Harness::FindObject(GetDevice(), r.object);
    r.lines.push_back(report + ": " + (label ? label->GetComponent<Label>()->Text() : "-"));
  }
};

inline std::vector<std::string>& Recorded(Device& d) { return d.Slot<RecordedLabel>().lines; }

// Devices on the in-process room server with scenes given as text, for the front ends that
// are not the match menu: clicks without layout, labels and logs read by object name.
struct FrontEndWorld : ::testing::Test {
  NetHarness net;

  FrontEndWorld() {
    RegisterAllTypes();
    RegisterNetTypes();
    RegisterMultiplayerTypes();
    TypeRegistry::Global().Add<LabelRecorder>();
  }

  void Scene(const std::string& name, const std::string& objects) {
    net.Devices().AddSceneText(name, R"({"objects": [)" + objects + "]}");
  }
  // Scenes that only say where the room went.
  void Destinations(const std::vector<std::string>& scenes) {
    for (const std::string& scene : scenes) Scene(scene, R"({"name": "In )" + scene + R"("})");
  }
  Device& Show(const std::string& device, const std::string& scene) {
    Device& d = net.AddDevice(device);
    net.Devices().LoadScene(d, scene);
    return d;
  }
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }

  static RoomClient& Client(Device& d) { return NetHarness::Net(d).Client(); }
  template <class T>
  static T& Get(Device& d, const char* object) {
    return *Harness::FindObject(d, object)->GetComponent<T>();
  }
  static std::string Text(Device& d, const char* object) { return Get<Label>(d, object).Text(); }
  // Whether an object of that name is active in the scene.
  static bool Shown(Device& d, const char* object) { return Harness::FindObject(d, object) != nullptr; }
  static bool Usable(Device& d, const char* button) { return Get<Button>(d, button).Interactable(); }
  void Click(Device& d, const char* button) { UiDriver(d).ClickDirect(Get<Button>(d, button)); }
  static std::string SceneOf(Device& d) { return d.Scenes().ActiveSceneName(); }

  bool InRoom(Device& d) { return Client(d).InRoom(); }
  bool WaitInRoom(Device& d, int frames = 50) {
    return net.RunUntil([&] { return InRoom(d); }, frames);
  }
  bool WaitScene(const std::vector<Device*>& devices, const std::string& scene, int frames) {
    return net.RunUntil(
        [&] {
          for (Device* d : devices)
            if (SceneOf(*d) != scene) return false;
          return true;
        },
        frames);
  }
  // The device's log lines that one of the texts begins, in order.
  static std::vector<std::string> Lines(Device& d, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const LogEntry& e : d.Logs().Entries())
      for (const std::string& p : prefixes)
        if (e.text.rfind(p, 0) == 0) {
          out.push_back(e.text);
          break;
        }
    return out;
  }
};


// An object of the given name with one component; RefTo(name) names the component and
// ObjectRef(name) the object.
inline std::string Widget(const std::string& name, const std::string& type, const std::string& fields = "{}") {
  return R"({"id": "o_)" + name + R"(", "name": ")" + name + R"(", "components": [{"id": ")" + name +
         R"(", "type": ")" + type + R"(", "fields": )" + fields + "}]}";
}
inline std::string RefTo(const std::string& name) { return R"({"component": ")" + name + R"("})"; }
inline std::string ObjectRef(const std::string& name) { return R"({"object": "o_)" + name + R"("})"; }

}  // namespace redline::testing
