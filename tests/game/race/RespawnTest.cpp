// Respawn zones, checkpoints and the return trigger: a fall is put right on every device, once
// per cooldown, only by the car's owner; the point rules; a checkpoint's pose; the way back to
// the menu.
#include "RaceWorld.h"
#include "core/LogSink.h"
#include "race/CarCheckpointManager.h"
#include "race/RespawnZone.h"

namespace redline::testing {
namespace {

// Puts two devices in one room, with b owning the car, and checks what trigger entries do to each
// device's copy of it. SetUp must finish first: it joins both players with a as master, loads the
// track and waits until the car exists on both. A test then places the car on b, delivers an entry
// by hand with Enter or CarTouches, and steps the network before it looks at the other device. A
// second fixture needs no room: it loads one zone on one device and asks it directly which return
// point it would choose.
struct TwoDrivers : RaceWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  int32_t car = 0;  // b's

  void SetUp() override {
    StartRace({&a, &b});
    car = SpawnCar(b, {&a, &b});
  }
  // The owner's car falling through the track at speed.
  void Fall(const Vector3& at) {
    // Only b's copy is changed. The velocities are non-zero in both kinds, so a later check for
    // zero proves that the respawn stopped the car.
    On(b, [&] {
      Car(b, car).GetTransform().SetPosition(at);
      Car(b, car).GetComponent<RigidBody>()->SetVelocity({0, -12, 3});
      Car(b, car).GetComponent<RigidBody>()->SetAngularVelocity({1, 0, 0});
    });
  }
  static void ExpectAtPitReturn(Device& d, SceneObject& car) {
    // The expected pose is that of the scene's PitReturn object. Small tolerances absorb rounding,
    // above all in the rotation, which is built from Euler angles.
    EXPECT_LT((car.GetTransform().Position() - Vector3(5, 1, -20)).Magnitude(), 1e-4f) << d.Name();
    EXPECT_LT(Quaternion::Angle(car.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f) << d.Name();
  }
};

TEST_F(TwoDrivers, AFallIsPutRightOnEveryDeviceOncePerCooldown) {
  // No network step runs between the fall and the check on a, so a's copy still stands at its
  // spawn point and a move there could only come from the entry.
  Fall({0, -20, 0});
  // The copy entering on the other device moves nothing there.
  Enter(a, "Pit", car);
  EXPECT_EQ(Car(a, car).GetTransform().Position(), Vector3(0, 0, 0));

  Enter(b, "Pit", car);
  ExpectAtPitReturn(b, Car(b, car));
  EXPECT_EQ(Car(b, car).GetComponent<RigidBody>()->Velocity(), Vector3::Zero());
  EXPECT_EQ(Car(b, car).GetComponent<RigidBody>()->AngularVelocity(), Vector3::Zero());
  // The owner's car was moved inside the entry itself, but a learns of it through RPC_Respawn,
  // which needs a few steps to arrive.
  net.Step(3);
  ExpectAtPitReturn(a, Car(a, car));
  EXPECT_EQ(Calls(b, "RPC_Respawn"), 1);
  EXPECT_EQ(Net(b).OutgoingCalls().back().target, RemoteTarget::All);

  // Another collider of the car within the cooldown, then one after it.
  Fall({0, -20, 0});
  Enter(b, "Pit", car);
  EXPECT_EQ(Calls(b, "RPC_Respawn"), 1);
  // With 0.02 s a step, the refused entry came 3 steps (0.06 s) after the respawn and the next
  // comes 28 steps (0.56 s) after it, so the zone's default cooldown must end between the two.
  net.Step(25);
  Enter(b, "Pit", car);
  EXPECT_EQ(Calls(b, "RPC_Respawn"), 2);
  ExpectAtPitReturn(b, Car(b, car));
}

TEST_F(TwoDrivers, OnlyTheCarsOwnerMayRespawnIt) {
  NetworkView& copyOnA = *Car(a, car).GetComponent<NetworkView>();
  // Device a joined first and is the master, yet that does not entitle it to respawn b's car. The
  // call is refused on a's own copy too, and (9, 9, 9) is used nowhere else, so a wrongly accepted
  // call would show.
  On(a, [&] { copyOnA.Call("RPC_Respawn", RemoteTarget::All, Vector3(9, 9, 9), Quaternion::Identity()); });
  net.Step(5);
  for (Device* d : {&a, &b}) EXPECT_EQ(Car(*d, car).GetTransform().Position(), Vector3(0, 0, 0)) << d->Name();
}

TEST_F(TwoDrivers, ACarWithoutRespawnSyncIsMovedOnItsOwnersDeviceAlone) {
  const int32_t kart = SpawnCar(b, {&a, &b}, {20, 0, 0}, "Kart");
  On(b, [&] {
    Car(b, kart).GetTransform().SetPosition({0, -20, 0});
    Car(b, kart).GetComponent<RigidBody>()->SetVelocity({0, -12, 0});
  });
  Enter(b, "Pit", kart);
  ExpectAtPitReturn(b, Car(b, kart));
  EXPECT_EQ(Car(b, kart).GetComponent<RigidBody>()->Velocity(), Vector3::Zero());
  // The name is read from the live object, so the expected warning matches whatever name the
  // spawned car carries.
  EXPECT_EQ(b.Logs().Count(LogLevel::Warning,
                           "RespawnZoneTivane2: '" + Car(b, kart).Name() +
                               "' missing CarRespawnSync. Add it to your car prefab for proper network sync."),
            1);
  net.Step(3);
  // Without CarRespawnSync no respawn is sent, so a's copy stays where it was spawned.
  EXPECT_EQ(Car(a, kart).GetTransform().Position(), Vector3(20, 0, 0));
}

struct EntryCase {
  const char* what;
  int layer;
  const char* tag;
  bool filterByTag;
  bool respawned;
};

TEST_F(TwoDrivers, LayerAndTagDecideWhichCarsCount) {
  const EntryCase cases[] = {
      {"a car on a layer outside carLayers", 5, "Car", true, false},
      {"another tag while filtering by tag", 0, "Truck", true, false},
      {"another tag without the filter", 0, "Truck", false, true},
      {"a car on an allowed layer", 3, "Car", true, true},
  };
  RespawnZone& zone = *Named(b, "Pit").GetComponent<RespawnZone>();
  zone.carLayers = LayerMask::Of({0, 3});
  // The same car enters once per row with a single step between, so a cooldown would refuse later
  // rows for the wrong reason.
  zone.cooldownPerCar = 0;
  for (const EntryCase& c : cases) {
    // Each row starts in the pit again; otherwise a car put back by an earlier row would still be
    // at the return point and pass as respawned.
    Fall({0, -20, 0});
    SceneObject& own = Car(b, car);
    own.SetLayer(c.layer);
    own.SetTag(c.tag);
    zone.filterByTag = c.filterByTag;
    net.Step(1);
    Enter(b, "Pit", car);
    EXPECT_EQ(own.GetTransform().Position() == Vector3(5, 1, -20), c.respawned) << c.what;
  }
}

TEST_F(TwoDrivers, ACheckpointRemembersItsPositionFacingForward) {
  // SpawnCar has already stepped the car past its first frame, so this move comes too late to
  // become its starting point.
  On(b, [&] { Car(b, car).GetTransform().SetPositionAndRotation({3, 0, 0}, Quaternion::Euler(0, 30, 0)); });
  net.Step(1);
  // Before any checkpoint the car returns to where it began.
  CarCheckpointManager& manager = *Car(b, car).GetComponent<CarCheckpointManager>();
  On(b, [&] { manager.Respawn(); });
  EXPECT_EQ(Car(b, car).GetTransform().Position(), Vector3(0, 0, 0));

  // A collider not tagged "Car" passes unnoticed.
  Car(b, car).SetTag("Truck");
  Enter(b, "Checkpoint", car);
  EXPECT_EQ(b.Logs().Count(LogLevel::Info, "Checkpoint Updated to: (10.00, 0.50, -3.25)"), 0);
  Car(b, car).SetTag("Car");

  // Both devices get their own entry and no network step follows, so each log line and stored
  // position comes from that device alone.
  for (Device* d : {&a, &b}) Enter(*d, "Checkpoint", car);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(d->Logs().Count(LogLevel::Info, "Checkpoint Updated to: (10.00, 0.50, -3.25)"), 1) << d->Name();
    EXPECT_EQ(Car(*d, car).GetComponent<CarCheckpointManager>()->LastCheckpoint(), Vector3(10, 0.5f, -3.25f));
  }
  On(b, [&] {
    Car(b, car).GetTransform().SetPositionAndRotation({40, 0, 40}, Quaternion::Euler(0, 120, 0));
    Car(b, car).GetComponent<RigidBody>()->SetVelocity({8, 0, 0});
    manager.Respawn();
  });
  EXPECT_EQ(Car(b, car).GetTransform().Position(), Vector3(10, 0.5f, -3.25f));
  // The checkpoint is turned 45 degrees and the car 120, but neither angle is used: a checkpoint
  // keeps a position only.
  EXPECT_EQ(Car(b, car).GetTransform().Rotation(), Quaternion::Identity());
  EXPECT_EQ(Car(b, car).GetComponent<RigidBody>()->Velocity(), Vector3::Zero());
}

TEST_F(TwoDrivers, TheReturnTriggerTakesOnlyTheOwnerBackToTheMenu) {
  // The copy of b's car on a's device, and b's car on an untagged trigger, change nothing.
  CarTouches(a, car, "Exit");
  CarTouches(b, car, "Checkpoint");
  net.Step(2);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Scene(*d), "Track") << d->Name();
    EXPECT_TRUE(InRoom(*d)) << d->Name();
  }

  CarTouches(b, car, "Exit");
  net.Step(1);
  EXPECT_EQ(Scene(b), "MainMenu");  // at once, not after the leave
  // The menu loads on b before its leave has reached the others, so the room is watched from a
  // until one player remains.
  ASSERT_TRUE(net.RunUntil([&] { return Net(a).Client().Room()->PlayerCount() == 1; }, 30));
  EXPECT_FALSE(InRoom(b));
  EXPECT_EQ(Scene(a), "Track");
}

// The point rules and the creation warnings, on one device.
struct RespawnPoints : RaceWorld {
  Device& d = net.AddDevice("d");

  RespawnPoints() {
    net.Devices().AddSceneText("Points", R"({"objects": [
        {"name": "p0", "position": [0, 0, 10]}, {"name": "p1", "position": [0, 0, -10]},
        {"name": "p2", "position": [10, 0, 0]}, {"name": "fixed", "position": [0, 50, 0]},
        {"name": "Zone", "components": [{"type": "BoxCollider"}, {"type": "RespawnZone"}]}]})");
    net.Devices().LoadScene(d, "Points");
  }
  RespawnZone& Zone() { return *Harness::Find<RespawnZone>(d); }
  Ref<SceneObject> P(const char* name) { return name ? Named(d, name).Handle() : Ref<SceneObject>(); }
};

struct PointCase {
  const char* what;
  bool random;
  const char* fixed;
  std::vector<const char*> points;  // nullptr: an unset entry
  Vector3 car;
  int draw;  // the injected random index
  const char* chosen;  // nullptr: none
};

TEST_F(RespawnPoints, ThePointIsDrawnFixedOrTheNearest) {
  // In the second row the car at (9, 0, 1) is about 1.4 from p2, 12.7 from p0 and 14.2 from p1. In
  // the fourth it stands exactly on p2 and the fixed point still wins.
  const PointCase cases[] = {
      {"two entries equally near: the earlier", false, nullptr, {"p0", "p1"}, {0, 0, 0}, 0, "p0"},
      {"the nearest entry", false, nullptr, {"p0", "p1", "p2"}, {9, 0, 1}, 0, "p2"},
      {"unset entries are passed over", false, nullptr, {nullptr, "p1"}, {0, 0, 10}, 0, "p1"},
      {"the fixed point before the list", false, "fixed", {"p0", "p2"}, {10, 0, 0}, 0, "fixed"},
      {"random over the whole list", true, "fixed", {"p0", "p1", "p2"}, {0, 0, 0}, 2, "p2"},
      {"random with an empty list: the fixed point", true, "fixed", {}, {0, 0, 0}, 0, "fixed"},
      {"random onto an unset entry: none", true, "fixed", {"p0", nullptr}, {0, 0, 0}, 1, nullptr},
      {"only unset entries: none", false, nullptr, {nullptr, nullptr}, {0, 0, 0}, 0, nullptr},
      {"nothing set: none", false, nullptr, {}, {0, 0, 0}, 0, nullptr},
  };
  RespawnZone& zone = Zone();
  for (const PointCase& c : cases) {
    zone.useRandomPoint = c.random;
    zone.respawnPoint = P(c.fixed);
    zone.respawnPoints.clear();
    for (const char* p : c.points) zone.respawnPoints.push_back(P(p));
    // An index is injected just for rows that draw one. With an empty list there is nothing to
    // draw from, and the fixed point is expected.
    if (c.random && !c.points.empty()) d.GetRandom().InjectInt(c.draw);
    SceneObject* chosen = On(d, [&] { return zone.ChoosePoint(c.car); });
    EXPECT_EQ(chosen ? chosen->Name() : std::string("none"), c.chosen ? c.chosen : "none") << c.what;
  }
}

// Both warnings arise while the fixture's constructor loads the scene, whose zone has a plain
// collider and no points, so the test has nothing to trigger.
TEST_F(RespawnPoints, AZoneWithASolidColliderAndNoPointsIsReportedAndMadeATrigger) {
  EXPECT_TRUE(Named(d, "Zone").GetComponent<BoxCollider>()->isTrigger);
  EXPECT_EQ(d.Logs().Count(LogLevel::Warning, "Zone: Collider was not a trigger. Setting isTrigger = true."), 1);
  EXPECT_EQ(d.Logs().Count(LogLevel::Warning, "Zone: No respawn points assigned."), 1);
}

}  // namespace
}  // namespace redline::testing
