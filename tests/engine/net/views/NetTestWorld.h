#pragma once

#include <string>
#include <vector>

#include "core/Device.h"
#include "core/NetworkedComponent.h"
#include "core/TypeRegistry.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"
#include "net/views/RoomCallbacksComponent.h"
#include "net/views/StreamObserver.h"

namespace redline::testing {

// What the probes of one device saw, in order, across objects.
struct ProbeJournal {
  std::vector<std::string> lines;
};

// A networked component that writes down what reaches it. Its first frame resets its value,
// as a car's health does, so a call that arrives before it would be lost.
class Probe : public NetworkedComponent, public RemoteCalls<Probe>, public StreamObserver {
  REDLINE_COMPONENT(Probe)

 public:
  static void DescribeRemoteCalls(RemoteMethodBuilder<Probe>& t) {
    t.Add("Hit", &Probe::Hit).Add("Say", &Probe::Say).Add("Aim", &Probe::Aim);
  }

  int value = -1;
  int health = 0;
  int writes = 0;
  int32_t viewAtCreation = 0;
  int32_t ownerAtCreation = 0;
  bool mineAtCreation = false;

  void OnCreated() override {
    if (NetworkView* view = NetworkView::Of(*this)) {
      viewAtCreation = view->ViewId();
      ownerAtCreation = view->Owner();
      mineAtCreation = view->IsMine();
    }
    Note("created");
  }
  void OnFirstFrame() override {
    value = 0;
    Note("first frame");
  }
  void OnSerializeView(NetworkStream& stream, const NetworkMessageInfo&) override {
    if (stream.IsWriting()) ++writes;
    stream.Serialize(health);
  }

  void Note(const std::string& what) { GetDevice().Slot<ProbeJournal>().lines.push_back(Object().Name() + " " + what); }

 private:
  void Hit(int amount, const NetworkMessageInfo& info) {
    value += amount;
    Note("Hit " + std::to_string(amount) + " from " + std::to_string(info.senderActor));
  }
  void Say(std::string text) { Note("Say " + text); }
  void Aim(float angle) { Note("Aim " + std::to_string(angle)); }
};

// Hears the room service's reports and writes them into the journal under its name.
class ReportProbe : public RoomCallbacksComponent {
  REDLINE_COMPONENT(ReportProbe)

 public:
  void OnMasterReady() override { Note("master ready"); }
  void OnRoomJoined() override { Note("joined"); }
  void OnPlayerJoined(const PlayerInfo& p) override { Note("entered " + std::to_string(p.actor)); }

 private:
  void Note(const std::string& what) { GetDevice().Slot<ProbeJournal>().lines.push_back(Object().Name() + " " + what); }
};

// Hears raised events while enabled.
class EventProbe : public RoomCallbacksComponent, public RoomEventListener {
  REDLINE_COMPONENT(EventProbe)

 public:
  void OnEvent(uint8_t code, const Value& content, int32_t sender) override {
    GetDevice().Slot<ProbeJournal>().lines.push_back(Object().Name() + " event " + std::to_string(code) + " " +
                                                     content.AsString() + " from " + std::to_string(sender));
  }
};

// Two or three devices in the menu scene, each with a board (scene view 5, as in the arena:
// ids repeat from scene to scene) and the "Car" template.
struct NetWorld : ::testing::Test {
  NetHarness net;

  NetWorld() {
    RegisterNetTypes();
    TypeRegistry::Global().Add<Probe>();
    TypeRegistry::Global().Add<ReportProbe>();
    Harness& h = net.Devices();
    h.AddSceneText("Menu", Board("MenuBoard"));
    h.AddSceneText("Arena", Board("ArenaBoard"));
    h.AddTemplateText("Car", R"({"name": "Car", "components": [
        {"type": "NetworkView", "fields": {"observed": ["Probe", "NetworkPoseSync"]}},
        {"type": "Probe"}, {"type": "NetworkPoseSync"}]})");
  }

  static std::string Board(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "NetworkView", "fields": {"viewId": 5, "observed": ["Probe"]}}, {"type": "Probe"}]}]})";
  }

  Device& AddPlayer(const std::string& name, bool sync = true) {
    Device& d = net.AddDevice(name);
    net.Devices().LoadScene(d, "Menu");
    if (sync) NetHarness::Net(d).EnableAutomaticSceneSync();
    return d;
  }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }

  static NetworkSystem& Net(Device& d) { return NetHarness::Net(d); }
  static NetworkView* View(Device& d, int32_t id) { return Net(d).FindView(id); }
  static Probe* ProbeOf(Device& d, int32_t id) {
    NetworkView* view = View(d, id);
    return view ? view->GetComponent<Probe>() : nullptr;
  }
  static std::vector<std::string>& Journal(Device& d) { return d.Slot<ProbeJournal>().lines; }
  // The journal lines that begin with prefix.
  static std::vector<std::string> JournalOf(Device& d, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : Journal(d))
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size() + 1));
    return out;
  }

  SceneObject* CreateCar(Device& d, Vector3 at = {}) {
    return On(d, [&] { return Net(d).Instantiate("Car", at, Quaternion::Identity()); });
  }
  bool Arrived(Device& d, int32_t id, int frames = 20) {
    return net.RunUntil([&] { return View(d, id) != nullptr; }, frames);
  }
};

}  // namespace redline::testing
