/*
 * Builds a two-device world for testing the chase car: JSON templates with recording wheels and
 * on-screen buttons, plus a fixture that joins both devices in one room. The fixture's constructor
 * adds the players, registers the racer and police templates, removes gravity and starts recording
 * calls before the devices enter the room. CreateCar then instantiates a car on its owner's device
 * and runs the network until the other device has its copy. Press and Release act on the device
 * whose world holds the given car, and the wheel and call helpers read back what was recorded.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioClip.h"
#include "core/Objects.h"
#include "driving/ChaseCarTypes.h"
#include "driving/MultiplayerCarController_GameMode.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RecordingWheel.h"
#include "ui/EventTrigger.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

using ChaseCar = MultiplayerCarController_GameMode;

struct ChaseCarOptions {
  bool mobile = true;
  int role = 0;  // CarRole: 0 racer, 1 police
};

// Each name is the button's object name, its id and the stem of its field, as "nitro" in
// nitroButton. The template's references and CanvasElement both look buttons up by these strings,
// so a rename must reach them too.
inline const char* const kChaseButtons[7] = {"accelerate", "brake", "reverse", "left", "right", "nitro", "ability"};

// The chase car as the shipped templates shape it: a chassis box and a bumper box on a child,
// a body, a view observing the controller, four recording wheels and their meshes, and the
// child camera holding the car's canvas with its seven buttons.
inline std::string ChaseCarTemplate(const std::string& name, const ChaseCarOptions& o = {}) {
  const char* wheels[4] = {"fl", "fr", "rl", "rr"};
  // Runs parallel to the wheel names: negative x is left, positive z is front.
  const char* at[4] = {"[-0.8, 0, 1.3]", "[0.8, 0, 1.3]", "[-0.8, 0, -1.3]", "[0.8, 0, -1.3]"};
  std::string children;
  for (int i = 0; i < 4; ++i) {
    const std::string w = wheels[i];
    // Adds two siblings per wheel, such as "fl" and "flMesh". Both entries end in a comma, which
    // is valid only because the bumper and the camera are appended after them.
    children += R"({"id": ")" + w + R"(", "name": ")" + w + R"(", "position": )" + at[i] +
                R"(, "components": [{"type": "RecordingWheel", "fields": {"radius": 0.35, "suspensionDistance": 0.2}}]},
                   {"id": ")" + w + R"(Mesh", "name": ")" + w + R"(Mesh"},)";
  }
  children += R"({"name": "Bumper", "position": [0, 0, 2.2], "components": [{"type": "BoxCollider", "fields": {"size": [1.8, 0.4, 0.3]}}]},)";
  std::string buttons;
  // Buttons are 60 wide and centred 100 apart, from -300 for the first to 300 for the seventh, so
  // a press at one centre cannot land on a neighbour.
  for (int i = 0; i < 7; ++i) {
    if (i > 0) buttons += ", ";
    const std::string b = kChaseButtons[i];
    buttons += R"({"id": ")" + b + R"(", "name": ")" + b +
               R"(", "components": [{"type": "ScreenRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [60, 60], "anchoredPosition": [)" +
               std::to_string(-300 + 100 * i) + R"(, 0]}}, {"type": "Image"}, {"type": "Button"}]})";
  }
  // This must stay the last child, as it ends without a comma. The camera starts inactive, and the
  // canvas below it with it, so the buttons are not active in the hierarchy until the camera is
  // switched on.
  children += R"({"name": "Camera", "active": false, "position": [0, 3, -7], "components": [{"type": "Camera"}],
                  "children": [{"name": "Canvas", "components": [{"type": "ScreenRect"}, {"type": "Canvas"}], "children": [)" +
              buttons + "]}]}";
  // Wraps an id as a reference, so "fl" becomes {"object": "fl"}; the id must match one given to a
  // child above.
  auto ref = [](const std::string& id) { return R"({"object": ")" + id + R"("})"; };
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "BoxCollider", "fields": {"size": [1.8, 0.5, 4.0], "center": [0, 0.3, 0]}},
      {"type": "RigidBody", "fields": {"mass": 1000}},
      {"type": "NetworkView", "fields": {"observed": ["MultiplayerCarController_GameMode"]}},
      {"type": "MultiplayerCarController_GameMode", "fields": {
        "role": )" + std::to_string(o.role) + R"(, "useMobileControls": )" + (o.mobile ? "true" : "false") +
         R"(, "frontLeftCollider": )" + ref("fl") + R"(, "frontRightCollider": )" + ref("fr") +
         R"(, "rearLeftCollider": )" + ref("rl") + R"(, "rearRightCollider": )" + ref("rr") +
         R"(, "frontLeftMesh": )" + ref("flMesh") + R"(, "frontRightMesh": )" + ref("frMesh") +
         R"(, "rearLeftMesh": )" + ref("rlMesh") + R"(, "rearRightMesh": )" + ref("rrMesh") +
         R"(, "accelerateButton": )" + ref("accelerate") + R"(, "brakeButton": )" + ref("brake") +
         R"(, "reverseButton": )" + ref("reverse") + R"(, "leftButton": )" + ref("left") +
         R"(, "rightButton": )" + ref("right") + R"(, "nitroButton": )" + ref("nitro") +
         R"(, "abilityButton": )" + ref("ability") + R"(}}],
    "children": [)" + children + "]}";
}

// A decoded clip of silence of the given length.
inline std::shared_ptr<AudioClip> SilentClip(const std::string& name, float seconds) {
  // One channel at 1000 samples a second: 0.5 seconds gives 500 zero samples. The cast drops any
  // fraction of a sample.
  return std::make_shared<AudioClip>(name, 1, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f));
}

// Two devices in one room, each in an empty scene, cars floating without gravity so each step
// reads the same situation; "ChaseCar" and "PoliceChaseCar" (police role) are made on demand.
struct ChaseCarWorld : ::testing::Test {
  // Must be declared before the two references: members are initialised in declaration order, and
  // AddPlayer already uses it while binding them.
  NetHarness net;
  Device& a;
  Device& b;

  explicit ChaseCarWorld(const ChaseCarOptions& options = {}) : a(AddPlayer("a")), b(AddPlayer("b")) {
    net.Devices().AddTemplateText("ChaseCar", ChaseCarTemplate("ChaseCar", options));
    // The police template differs from the racer's in its name and role only, so the mobile
    // setting passed in applies to both.
    ChaseCarOptions police = options;
    police.role = 1;
    net.Devices().AddTemplateText("PoliceChaseCar", ChaseCarTemplate("PoliceChaseCar", police));
    for (Device* d : {&a, &b}) {
      PhysicsWorld::Of(*d).SetGravity({0, 0, 0});
      NetworkSystem::Of(*d).SetRecordingOutgoingCalls(true);
    }
    // A constructor cannot use the ASSERT macros, because they return from the function; a failed
    // join is recorded and the test body still runs.
    EXPECT_TRUE(net.PutInRoom({&a, &b}, "Room_Chase"));
  }

  Device& AddPlayer(const std::string& name) {
    // The static initialiser registers the types once per process, however many fixtures and
    // players are made.
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterChaseCarTypes();
      return true;
    }();
    (void)registered;
    net.Devices().AddSceneText("Empty", R"({"objects": []})");
    Device& d = net.AddDevice(name);
    net.Devices().LoadScene(d, "Empty");
    return d;
  }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  // Whatever is not the first device counts as the second, here and in DeviceOf, so both hold only
  // for this fixture's two devices.
  Device& Other(Device& d) { return &d == &a ? b : a; }
  Device& DeviceOf(const SceneObject& o) { return o.GetWorld() == &a.GetWorld() ? a : b; }

  // The owner's car and its copy on the other device; `beforeFirstFrame` runs on the owner's
  // controller before its first frame (to hand it clips).
  struct Car {
    SceneObject* own = nullptr;
    // Stays null if the copy did not arrive in time; CopyController dereferences it without a
    // check.
    SceneObject* copy = nullptr;
    ChaseCar& Controller() const { return *own->GetComponent<ChaseCar>(); }
    ChaseCar& CopyController() const { return *copy->GetComponent<ChaseCar>(); }
    int32_t ViewId() const { return own->GetComponent<NetworkView>()->ViewId(); }
  };
  template <class F>
  Car CreateCar(Device& owner, const Vector3& at, const std::string& templateName, F&& beforeFirstFrame) {
    Car car;
    car.own = On(owner, [&] { return NetworkSystem::Of(owner).Instantiate(templateName, at, Quaternion::Identity()); });
    EXPECT_NE(car.own, nullptr);
    if (!car.own) return car;
    // Runs straight after Instantiate, with no network step in between, which is what puts it
    // ahead of the first frame.
    beforeFirstFrame(car.Controller());
    Device& other = Other(owner);
    // The owner's view id is the key by which the same car is found on the other device.
    const int32_t id = car.ViewId();
    EXPECT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(other).FindView(id) != nullptr; }, 30));
    if (NetworkView* view = NetworkSystem::Of(other).FindView(id)) car.copy = &view->Object();
    net.Step(2);  // both copies past their first frame
    return car;
  }
  Car CreateCar(Device& owner, const Vector3& at, const std::string& templateName = "ChaseCar") {
    return CreateCar(owner, at, templateName, [](ChaseCar&) {});
  }

  static RecordingWheel& Wheel(SceneObject& car, const char* name) {
    return *car.FindChild(name)->GetComponent<RecordingWheel>();
  }
  static SceneObject& CanvasElement(SceneObject& car, const std::string& name) {
    return *car.FindChild("Camera")->FindChild("Canvas")->FindChild(name);
  }
  // Call this before the action under test, so that Writes counts only what follows.
  static void ClearWrites(SceneObject& car) {
    for (const char* w : {"fl", "fr", "rl", "rr"}) Wheel(car, w).writes.clear();
  }
  static int Writes(SceneObject& car, const char* wheel, RecordingWheel::Value value) {
    int n = 0;
    // Adds the comparison as 0 or 1, counting writes of the given kind whatever number was
    // written.
    for (const auto& w : Wheel(car, wheel).writes) n += w.value == value;
    return n;
  }

  // A finger going down or up on one of the car's buttons, through hit testing.
  void Press(SceneObject& car, const std::string& button, int finger) {
    // The car chooses the device: passing a Car's copy presses the button on the other player's
    // screen.
    Device& d = DeviceOf(car);
    UiDriver ui(d);
    ui.Press(ui.CentreOf(CanvasElement(car, button)), finger);
  }
  void Release(SceneObject& car, const std::string& button, int finger) {
    Device& d = DeviceOf(car);
    UiDriver ui(d);
    // Goes up at the same centre as Press went down; pass the same finger number to end that
    // touch.
    ui.Release(ui.CentreOf(CanvasElement(car, button)), finger);
  }

  // "DeclareWinner" calls the device sent, with their argument.
  std::vector<std::string> Winners(Device& d) {
    std::vector<std::string> out;
    // Relies on the recording switched on in the constructor. Calls without an argument are left
    // out, so the result can be shorter than the number of calls.
    for (const OutgoingCall& c : net.OutgoingCalls(d))
      if (c.method == "DeclareWinner" && !c.arguments.empty()) out.push_back(c.arguments[0].AsString());
    return out;
  }
};

}  // namespace redline::testing
