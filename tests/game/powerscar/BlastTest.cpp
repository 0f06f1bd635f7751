// The blast on both devices of a room: each pushes the bodies it simulates itself.
#include <string>

#include "PowersCarWorld.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"

namespace redline::testing {
namespace {

// The fixture clears this layer's bit in the car's mask: bit 9 is 512, so the mask is 4294966783
// and every other layer stays in it.
constexpr int kHiddenLayer = 9;

// The same props on each device, none of them networked.
struct Props {
  RigidBody* loose = nullptr;
  RigidBody* twoColliders = nullptr;
  RigidBody* kinematic = nullptr;
  RigidBody* triggerOnly = nullptr;
  RigidBody* hiddenLayer = nullptr;
  RigidBody* farAway = nullptr;
};

// Creates the object in whichever device's world is current, so call it inside On. Without gravity
// the prop stays where it was placed.
RigidBody& Prop(const std::string& name, const Vector3& at, bool trigger = false) {
  SceneObject& o = Objects::Create(name);
  o.GetTransform().SetPosition(at);
  o.AddComponent<BoxCollider>().isTrigger = trigger;
  auto& body = o.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  return body;
}

Props MakeProps() {
  Props p;
  p.loose = &Prop("Loose", {0, 0, 5});
  p.twoColliders = &Prop("Two", {0, 0, -5});
  // The child has a collider but no body of its own, so its collider belongs to the parent's body
  // and gives that body a second push.
  SceneObject& second = p.twoColliders->Object().CreateChild("Second");
  second.GetTransform().SetLocalPosition({0, 1.5f, 0});
  second.AddComponent<SphereCollider>();
  p.kinematic = &Prop("Kinematic", {-5, 0, 0});
  p.kinematic->SetKinematic(true);
  // About 4.2 from the origin, as is the hidden prop, and so nearer than the loose one at 5:
  // distance cannot be why these two are not pushed.
  p.triggerOnly = &Prop("Trigger", {3, 0, 3}, true);
  p.hiddenLayer = &Prop("Hidden", {-3, 0, -3});
  p.hiddenLayer->Object().SetLayer(kHiddenLayer);
  p.farAway = &Prop("Far", {0, 0, 30});
  return p;
}

struct BlastWorld : PowersCarWorld {
  explicit BlastWorld(bool affectsSelf)
      : PowersCarWorld(CarOptions{true, affectsSelf, std::to_string(~(1u << kHiddenLayer))}) {
    for (Device* d : {&a, &b}) {
      // Index 0 holds the first device's props and index 1 the second's; the tests rely on this
      // order.
      props[d == &a ? 0 : 1] = On(*d, [] { return MakeProps(); });
    }
    mine = CreateCar(a, {0, 0, 0});
    theirs = CreateCar(b, {4, 0, 0});
    net.Step(2);
    // Recording starts after the cars are created and settled, so forces from the setup do not
    // enter the counts.
    for (Device* d : {&a, &b}) PhysicsWorld::Of(*d).RecordForces(true);
  }

  void Fire() {
    // Fixes the next random value on the firing device, so that UsePower's draw comes out the same
    // in each run and the blast follows.
    a.GetRandom().InjectValue(0.9f);
    On(a, [&] { mine.Controller().UsePower(); });
  }
  // Counts colliders on the car and its children; a car in range is expected to get one push for
  // each.
  static int Colliders(const SceneObject& car) {
    return static_cast<int>(car.GetComponentsInChildren<Collider>().size());
  }

  Props props[2];
  Car mine, theirs;
};

// TEST_F needs a fixture it can construct without arguments, so each setting of the flag gets its
// own type.
struct BlastSparesSelf : BlastWorld {
  BlastSparesSelf() : BlastWorld(false) {}
};
struct BlastHitsSelf : BlastWorld {
  BlastHitsSelf() : BlastWorld(true) {}
};

void ExpectPropsPushedOnce(Device& d, const Props& p) {
  SCOPED_TRACE(d.Name());
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.loose), 1);
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.twoColliders), 2);  // once per collider in range
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.kinematic), 0);
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.triggerOnly), 0);
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.hiddenLayer), 0);
  EXPECT_EQ(PowersCarWorld::Pushes(d, p.farAway), 0);
}

TEST_F(BlastSparesSelf, EachDevicePushesItsOwnBodiesAndNeverTheFiringCar) {
  Fire();
  // The firing device runs the blast inside the call.
  ExpectPropsPushedOnce(a, props[0]);
  EXPECT_EQ(Pushes(a, mine.own->GetComponent<RigidBody>()), 0);
  EXPECT_EQ(Pushes(a, theirs.copy->GetComponent<RigidBody>()), 0);  // b's car: b pushes it

  // The call has to travel to the second device; a push on its loose prop shows that the blast has
  // run there.
  ASSERT_TRUE(net.RunUntil([&] { return Pushes(b, props[1].loose) > 0; }, 20));
  ExpectPropsPushedOnce(b, props[1]);
  EXPECT_EQ(Pushes(b, theirs.own->GetComponent<RigidBody>()), Colliders(*theirs.own));
  EXPECT_EQ(Pushes(b, mine.copy->GetComponent<RigidBody>()), 0);

  // The explosion as the firing car's fields say, as an impulse.
  for (const ForceRecord& r : PhysicsWorld::Of(b).RecordedForces())
    if (r.explosion) {
      // Forces that are not explosions are skipped, so other recorded pushes do not affect this
      // check.
      EXPECT_EQ(r.mode, ForceMode::Impulse);
    }
}

TEST_F(BlastHitsSelf, TheFiringCarPushesItselfOnItsOwnDeviceOnly) {
  Fire();
  EXPECT_EQ(Pushes(a, mine.own->GetComponent<RigidBody>()), Colliders(*mine.own));
  ASSERT_TRUE(net.RunUntil([&] { return Pushes(b, props[1].loose) > 0; }, 20));
  // Even with self-hits on, the copy gets nothing, since the second device does not simulate this
  // car.
  EXPECT_EQ(Pushes(b, mine.copy->GetComponent<RigidBody>()), 0);
}

TEST_F(BlastSparesSelf, ABlastCalledByAnotherPlayerThroughTheCarGoesOffNowhere) {
  // b asks a's car to blast: neither device applies it.
  On(b, [&] { EXPECT_TRUE(NetworkView::Of(*mine.copy->GetComponent<MultiplayerCarControllerWithPowers>())->Call(
                  "RPC_DoBlast", RemoteTarget::All, Vector3{0, 0, 0})); });
  // Gives the call time to reach the first device, so that zero pushes there means it was refused
  // rather than still under way.
  net.Step(5);
  EXPECT_EQ(Pushes(b, props[1].loose), 0);
  EXPECT_EQ(Pushes(a, props[0].loose), 0);
}

}  // namespace
}  // namespace redline::testing
