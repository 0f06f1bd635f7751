/*
 * Builds the two-device world that the powers car tests run in, with the car described as JSON
 * text and spawned over the network. The constructor adds both devices, registers the template,
 * turns gravity off and puts the devices in one room. CreateCar then instantiates a car on its
 * owner and runs the network until the copy turns up on the other device. The remaining helpers
 * find wheels, buttons and parts by name and send pointer events on the device whose world holds
 * the car.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "driving/PowersCarTypes.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "physics/PhysicsWorld.h"
#include "physics/RecordingWheel.h"
#include "ui/EventTrigger.h"

namespace redline::testing {

// The values are spliced into the template's JSON. `blastLayers` goes in without quotes, so it has
// to be the text of a JSON number.
struct CarOptions {
  bool mobile = true;
  bool blastAffectsSelf = false;
  std::string blastLayers = "4294967295";
};

// The car template: a chassis box, a body, a view observing the pose sync, the controller,
// four recording wheels, four meshes and the player canvas with its six buttons.
inline std::string PowersCarTemplate(const CarOptions& o = {}) {
  // Index i ties each wheel name to its place in `at`: left is negative x and front is positive z.
  const char* wheels[4] = {"fl", "fr", "rl", "rr"};
  const char* at[4] = {"[-0.8, 0, 1.3]", "[0.8, 0, 1.3]", "[-0.8, 0, -1.3]", "[0.8, 0, -1.3]"};
  const char* buttons[6] = {"race", "reverse", "left", "right", "brake", "power"};
  std::string children;
  // Each wheel adds two sibling objects, the wheel and its mesh. The mesh has no position, so it
  // sits at the car's origin until the controller moves it. The comma after each pair is fine
  // because the canvas follows in the same list.
  for (int i = 0; i < 4; ++i) {
    std::string w = wheels[i];
    children += R"({"id": ")" + w + R"(", "name": ")" + w + R"(", "position": )" + at[i] +
                R"(, "components": [{"type": "RecordingWheel", "fields": {"radius": 0.35, "suspensionDistance": 0.2}}]},
                   {"id": ")" + w + R"(Mesh", "name": ")" + w + R"(Mesh"},)";
  }
  std::string buttonObjects;
  for (int i = 0; i < 6; ++i) {
    // Nothing follows the buttons in their list, so commas go between them and not after the last.
    if (i > 0) buttonObjects += ", ";
    // The centres run from -250 to 250 in steps of 100. At 60 units wide the buttons leave gaps of
    // 40 and do not overlap.
    buttonObjects += R"({"id": ")" + std::string(buttons[i]) + R"(", "name": ")" + buttons[i] +
                     R"(", "components": [{"type": "ScreenRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [60, 60], "anchoredPosition": [)" +
                     std::to_string(-250 + 100 * i) + R"(, 0]}}, {"type": "Image"}, {"type": "Button"}]})";
  }
  children += R"({"id": "canvas", "name": "PlayerCanvas", "components": [{"type": "ScreenRect"}, {"type": "Canvas"}], "children": [)" +
              buttonObjects + "]}";
  // Makes a reference field that points at an object by `id`, so the argument has to match an id
  // given in the children above.
  auto ref = [](const std::string& id) { return R"({"object": ")" + id + R"("})"; };
  return R"({"name": "PowersCar", "tag": "Car", "components": [
      {"type": "BoxCollider", "fields": {"size": [1.8, 0.5, 4.0], "center": [0, 0.3, 0]}},
      {"type": "RigidBody", "fields": {"mass": 1000}},
      {"type": "NetworkView", "fields": {"observed": ["NetworkPoseSync"]}},
      {"type": "NetworkPoseSync"},
      {"type": "MultiplayerCarControllerWithPowers", "fields": {
        "frontLeftCollider": )" + ref("fl") + R"(, "frontRightCollider": )" + ref("fr") +
         R"(, "rearLeftCollider": )" + ref("rl") + R"(, "rearRightCollider": )" + ref("rr") +
         R"(, "frontLeftMesh": )" + ref("flMesh") + R"(, "frontRightMesh": )" + ref("frMesh") +
         R"(, "rearLeftMesh": )" + ref("rlMesh") + R"(, "rearRightMesh": )" + ref("rrMesh") +
         R"(, "raceButton": )" + ref("race") + R"(, "reverseButton": )" + ref("reverse") +
         R"(, "leftButton": )" + ref("left") + R"(, "rightButton": )" + ref("right") +
         R"(, "brakeButton": )" + ref("brake") + R"(, "powerButton": )" + ref("power") +
         R"(, "playerCanvas": )" + ref("canvas") + R"(, "useMobileControls": )" + (o.mobile ? "true" : "false") +
         R"(, "blastAffectsSelf": )" + (o.blastAffectsSelf ? "true" : "false") + R"(, "blastLayers": )" +
         o.blastLayers + R"(}}],
    "children": [)" + children + "]}";
}

// Two devices in one room, each in an empty scene; a car is created on demand.
struct PowersCarWorld : ::testing::Test {
  // `net` and `textsAdded` must stay declared before `a` and `b`. Members are initialised in
  // declaration order, and AddPlayer, which initialises the two references, already uses both.
  NetHarness net;
  bool textsAdded = false;
  Device& a;
  Device& b;

  explicit PowersCarWorld(const CarOptions& options = {}) : a(AddPlayer("a")), b(AddPlayer("b")) {
    net.Devices().AddTemplateText("PowersCar", PowersCarTemplate(options));
    // Cars float where they are made, so each step reads the same situation.
    for (Device* d : {&a, &b}) PhysicsWorld::Of(*d).SetGravity({0, 0, 0});
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a constructor. CreateCar
    // keeps to EXPECT as well since it returns a value.
    EXPECT_TRUE(net.PutInRoom({&a, &b}, "Room_Powers"));
  }

  Device& AddPlayer(const std::string& name) {
    // The static runs the type registration once per process, however many fixtures are built, and
    // before the first scene is loaded.
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterPowersCarTypes();
      return true;
    }();
    (void)registered;
    // The harness is new for each test, so the scene text is added once per fixture, by whichever
    // device comes first.
    if (!textsAdded) net.Devices().AddSceneText("Empty", R"({"objects": []})");
    textsAdded = true;
    Device& d = net.AddDevice(name);
    net.Devices().LoadScene(d, "Empty");
    return d;
  }

  // decltype(auto) hands back just what With returns, so a reference stays a reference and a void
  // call works too.
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }

  // The owner's car and, once it has arrived, its copy on the other device.
  struct Car {
    SceneObject* own = nullptr;
    SceneObject* copy = nullptr;
    // Needs a non-null `own` that carries the controller; neither is checked here.
    MultiplayerCarControllerWithPowers& Controller() const {
      return *own->GetComponent<MultiplayerCarControllerWithPowers>();
    }
  };
  Car CreateCar(Device& owner, const Vector3& at, const Quaternion& rotation = Quaternion::Identity()) {
    Car car;
    car.own = On(owner, [&] { return NetworkSystem::Of(owner).Instantiate("PowersCar", at, rotation); });
    EXPECT_NE(car.own, nullptr);
    const int32_t id = car.own->GetComponent<NetworkView>()->ViewId();
    // The other device is told by address, so `owner` must be `a` or `b` itself.
    Device& other = &owner == &a ? b : a;
    EXPECT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(other).FindView(id) != nullptr; }, 30));
    // The view id is the same on both devices, which is how the copy is found. If it has not
    // arrived within the limit, the failure is recorded and `copy` stays null, so tests that use
    // it assert on it first.
    if (NetworkView* view = NetworkSystem::Of(other).FindView(id)) car.copy = &view->Object();
    return car;
  }

  static RecordingWheel& Wheel(SceneObject& car, const char* name) {
    return *car.FindChild(name)->GetComponent<RecordingWheel>();
  }
  // Walks down one child per path segment. For "PlayerCanvas/race" the slash at 12 gives
  // "PlayerCanvas", then the search from 13 finds none and the rest, "race", is the last step.
  // Each segment must exist, as the children are used unchecked.
  static SceneObject& Part(SceneObject& car, const std::string& path) {
    SceneObject* o = &car;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      o = o->FindChild(path.substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return *o;
  }
  static Button& ButtonOf(SceneObject& car, const std::string& name) {
    return *Part(car, "PlayerCanvas/" + name).GetComponent<Button>();
  }

  // A pointer going down or up on a button, as the UI event system hands it to the element.
  void Down(SceneObject& car, const std::string& button) { Pointer(car, button, true); }
  void Up(SceneObject& car, const std::string& button) { Pointer(car, button, false); }
  void Pointer(SceneObject& car, const std::string& button, bool down) {
    SceneObject& element = Part(car, "PlayerCanvas/" + button);
    EventTrigger* trigger = element.GetComponent<EventTrigger>();
    // The assertion leaves just this helper, not the calling test. It fails where the controller
    // has hooked no trigger, as in keyboard mode or on a copy.
    ASSERT_NE(trigger, nullptr) << button;
    PointerEvent e;
    e.pressed = &element;
    // The event has to run on the device that owns the car's world, so the device is worked out
    // from the car and callers need not name it.
    Device& d = car.GetWorld() == &a.GetWorld() ? a : b;
    On(d, [&] { down ? trigger->OnPointerDown(e) : trigger->OnPointerUp(e); });
  }

  // Explosion pushes this device gave to the body since recording began.
  static int Pushes(Device& d, const RigidBody* body) {
    // Counts nothing unless RecordForces was turned on for this device. Boosts do not show up
    // here, as they are recorded without the explosion flag.
    int n = 0;
    for (const ForceRecord& r : PhysicsWorld::Of(d).RecordedForces())
      if (r.explosion && r.body.Get() == body) ++n;
    return n;
  }
};

}  // namespace redline::testing
