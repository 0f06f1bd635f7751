// The shipped chase scene and its two car templates: they load without an error, carry what
// the chase needs, and a police car of the shipped data that drives into the racer counts a
// hit and catches it.
#include <string>

#include <gtest/gtest.h>

#include "driving/ChaseCarTypes.h"
#include "driving/MultiplayerCarController_GameMode.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"
#include "police/CarGameManager.h"
#include "police/PoliceTypes.h"
#include "police/RacerCar.h"
#include "render/Camera.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

using ChaseCar = MultiplayerCarController_GameMode;

struct ShippedChase : ::testing::Test {
  NetHarness net;

  ShippedChase() {
    // The static is initialised once per process, while gtest builds a new fixture for every test,
    // so the types are registered a single time however many tests run.
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterChaseCarTypes();
      RegisterPoliceTypes();
      return true;
    }();
    (void)registered;
  }

  Device& Player(const std::string& name) {
    Device& d = net.AddDevice(name);
    NetworkSystem::Of(d).EnableAutomaticSceneSync();
    return d;
  }
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  // Dereferences the result of Find, so the device must have loaded the chase scene before.
  static CarGameManager& Manager(Device& d) { return *Harness::Find<CarGameManager>(d); }

  // What both car templates share: wheels, meshes, the seven buttons under the owner's camera,
  // and a view that streams the controller.
  static void ExpectAChaseCar(SceneObject& car, ChaseCar::CarRole role) {
    SCOPED_TRACE(car.Name());
    ChaseCar* c = car.GetComponent<ChaseCar>();
    // An ASSERT in this helper leaves the helper, not the test that called it, so the test goes on
    // to its next check.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role, role);
    EXPECT_TRUE(c->useMobileControls);
    for (const auto* w : {&c->frontLeftCollider, &c->frontRightCollider, &c->rearLeftCollider, &c->rearRightCollider})
      EXPECT_NE(w->Get(), nullptr);
    for (const auto* m : {&c->frontLeftMesh, &c->frontRightMesh, &c->rearLeftMesh, &c->rearRightMesh})
      EXPECT_NE(m->Get(), nullptr);
    for (const auto* b : {&c->accelerateButton, &c->brakeButton, &c->reverseButton, &c->leftButton, &c->rightButton,
                          &c->nitroButton, &c->abilityButton}) {
      ASSERT_NE(b->Get(), nullptr);
      // A copy's camera is off, which takes the buttons below it off the screen; a button outside
      // that branch would also show for a car that another player owns.
      EXPECT_NE((*b)->Object().GetComponentInParent<Camera>(), nullptr);
    }
    NetworkView* view = car.GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Observed().size(), 1u);
    EXPECT_EQ(view->Observed()[0].Get(), c);
    BoxCollider* box = car.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The chassis has to collide as a solid body; catching is left to a separate trigger box,
    // looked for on the police car below.
    EXPECT_FALSE(box->isTrigger);
  }
};

TEST_F(ShippedChase, TheSceneAndBothTemplatesLoadWithTheirChasePieces) {
  Device& a = Player("a");
  Device& b = Player("b");
  // Each device loads the scene by itself before it is in a room, so this part checks the
  // references in the shipped data without a running match.
  for (Device* d : {&a, &b}) net.Devices().LoadScene(*d, "PoliceChase");
  net.Step(2);
  CarGameManager& manager = Manager(a);
  EXPECT_EQ(manager.racerCarPrefab.name, "RacerCar");
  EXPECT_EQ(manager.policeCarPrefab.name, "PoliceCar");
  EXPECT_NE(manager.racerSpawn.Get(), nullptr);
  ASSERT_EQ(manager.policeSpawns.size(), 3u);
  for (const auto& p : manager.policeSpawns) EXPECT_NE(p.Get(), nullptr);
  EXPECT_NE(manager.rolePanel.Get(), nullptr);
  EXPECT_NE(manager.roleText.Get(), nullptr);
  EXPECT_NE(manager.Object().GetComponent<NetworkView>(), nullptr);

  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Chase"));
  // Device a makes both cars by template name, so the two templates can be checked without the
  // role draw of a real match.
  SceneObject* racer = On(a, [&] { return NetworkSystem::Of(a).Instantiate("RacerCar", {0, 1, 0}, Quaternion::Identity()); });
  SceneObject* police = On(a, [&] { return NetworkSystem::Of(a).Instantiate("PoliceCar", {10, 1, 0}, Quaternion::Identity()); });
  ASSERT_NE(racer, nullptr);
  ASSERT_NE(police, nullptr);
  ExpectAChaseCar(*racer, ChaseCar::CarRole::Racer);
  ExpectAChaseCar(*police, ChaseCar::CarRole::Police);
  RacerCar* racerCar = racer->GetComponent<RacerCar>();
  ASSERT_NE(racerCar, nullptr);
  EXPECT_EQ(racerCar->maxHits, 10);
  ASSERT_NE(racerCar->defeatPanel.Get(), nullptr);
  EXPECT_FALSE(racerCar->defeatPanel->ActiveSelf());
  // Every device shows the defeat: the panel is not under the owner's camera.
  EXPECT_EQ(racerCar->defeatPanel->GetComponentInParent<Camera>(), nullptr);
  // Two tags are in use: the car object is PoliceCar, while the trigger box that catches is
  // Police.
  EXPECT_EQ(police->Tag(), "PoliceCar");
  EXPECT_EQ(police->GetComponent<RacerCar>(), nullptr);
  // A box counts only if it is a trigger and has the tag itself; either alone leaves the flag
  // false.
  bool catchZone = false;
  for (BoxCollider* box : police->GetComponentsInChildren<BoxCollider>(true))
    catchZone |= box->isTrigger && box->Object().CompareTag("Police");
  EXPECT_TRUE(catchZone);
  net.Step(5);
  // b is included because it holds the copies of both cars, and building a copy can fail on its
  // own.
  for (Device* d : {&a, &b}) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name();
}

TEST_F(ShippedChase, APoliceCarDrivenIntoTheRacerHitsAndCatchesIt) {
  Device& a = Player("a");
  Device& b = Player("b");
  a.GetRandom().InjectInt(1);  // b races; a, actor 1, starts from the middle police point behind it
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Chase"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "PoliceChase"));
  ASSERT_TRUE(net.RunUntil([&] { return Manager(a).SpawnedCar() && Manager(b).SpawnedCar(); }, 60));
  SceneObject& police = *Manager(a).SpawnedCar();
  SceneObject& racer = *Manager(b).SpawnedCar();
  ASSERT_NE(racer.GetComponent<RacerCar>(), nullptr);
  EXPECT_EQ(Manager(a).roleText->Text(), "You are the Police 🚓");
  EXPECT_EQ(Manager(b).roleText->Text(), "You are the Racer 🚗");
  const int32_t policeView = police.GetComponent<NetworkView>()->ViewId();
  // The police car exists on a first and its copy reaches b over the network, so the test waits
  // before it looks the copy up.
  ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(b).FindView(policeView) != nullptr; }, 30));
  net.Step(50);  // both settle on the ground
  EXPECT_TRUE(police.FindChild("CarCamera")->ActiveSelf());
  EXPECT_TRUE(racer.FindChild("CarCamera")->ActiveSelf());
  EXPECT_FALSE(NetworkSystem::Of(b).FindView(policeView)->Object().FindChild("CarCamera")->ActiveSelf());
  // Taken after both cars have settled, so the 20 units asked for below are driven and not part of
  // the start.
  const float startZ = police.GetTransform().Position().z;
  UiDriver ui(a);
  // The finger is not lifted again, so the throttle stays held through the wait of up to 1000
  // frames.
  ui.Press(ui.CentreOf(police.GetComponent<ChaseCar>()->accelerateButton->Object()));
  ASSERT_TRUE(net.RunUntil([&] { return racer.GetComponent<RacerCar>()->CurrentHits() > 0; }, 1000));
  EXPECT_GT(police.GetTransform().Position().z, startZ + 20.0f);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Info, "Racer hit count: 1"));
  const RacerCar& hits = *racer.GetComponent<RacerCar>();
  // Only the front of the text is compared, as more hits may be counted before the label is read.
  EXPECT_EQ(hits.hitCountText->Text().rfind("Racer hit count: ", 0), 0u) << "on the racer's own screen";
  EXPECT_NE(hits.hitCountText->Object().GetComponentInParent<Camera>(), nullptr) << "under the owner's camera";
  net.Step(5);
  const int32_t racerView = racer.GetComponent<NetworkView>()->ViewId();
  for (Device* d : {&a, &b}) {
    EXPECT_TRUE(d->Logs().Contains(LogLevel::Info, "Police wins!")) << d->Name();
    // The same view id gives the racer itself on b and its copy on a, so one loop checks both
    // screens. ActiveInHierarchy also demands active parents, which the label's own flag would not
    // tell.
    const Label& result = *NetworkSystem::Of(*d).FindView(racerView)->Object().GetComponent<ChaseCar>()->winnerText;
    EXPECT_TRUE(result.Object().ActiveInHierarchy()) << d->Name();
    EXPECT_EQ(result.Text(), "Police wins!") << d->Name();
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name();
  }
}

}  // namespace
}  // namespace redline::testing
