// Ray casts and sphere overlaps: nearest hit, layer masks, trigger mode, rays from inside.
#include <functional>

#include "PhysicsFixture.h"
#include "TestCar.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"

namespace redline::testing {
namespace {

// Three unit boxes on the z axis, with near faces at 2.5 (trigger, layer 4), 4.5 (Near, layer 2)
// and 9.5 (Far, left on layer 0). The layers let a mask pick one of them.
struct QueryFixture : PhysicsFixture {
  BoxCollider* nearBox = nullptr;
  BoxCollider* farBox = nullptr;
  BoxCollider* trigger = nullptr;
  void SetUp() override {
    nearBox = &AddBox(Make("Near", {0, 0, 5}));
    farBox = &AddBox(Make("Far", {0, 0, 10}));
    SceneObject& t = Make("Zone", {0, 0, 3});
    t.SetLayer(4);
    trigger = &AddBox(t, Vector3::One(), true);
    nearBox->Object().SetLayer(2);
  }
  // Casts along +z and gives null for a miss, so tests can compare the result directly with a box
  // pointer.
  Collider* Ray(const Vector3& origin, LayerMask mask, TriggerMode triggers = TriggerMode::UseDefault,
                float distance = 100.0f) {
    return With([&]() -> Collider* {
      RaycastHit hit;
      return Physics::Raycast(origin, {0, 0, 1}, hit, distance, mask, triggers) ? hit.collider : nullptr;
    });
  }
};

TEST_F(QueryFixture, RayReportsTheNearestColliderInTheMask) {
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::All()), trigger);  // triggers count by default
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::All(), TriggerMode::Ignore), nearBox);
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::Of({0})), farBox);
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::None()), nullptr);
  // Far's face is at 9.5, just beyond the reach of 9.
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::Of({0}), TriggerMode::Ignore, 9.0f), nullptr);  // out of reach
  // UseDefault follows this setting of the world, while an explicit Include, two lines down,
  // overrides it.
  With([&] { World().queriesHitTriggers = false; });
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::All()), nearBox);
  EXPECT_EQ(Ray({0, 0, 0}, LayerMask::All(), TriggerMode::Include), trigger);
}

TEST_F(QueryFixture, RayGivesPointNormalAndDistance) {
  With([&] {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 9.5 and not 4.75: it is
    // measured in world units, whatever the direction's length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, LayerMask::Of({0})));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  });
}

TEST_F(QueryFixture, RayStartingInsideAColliderDoesNotReportIt) {
  // The second origin is just inside an edge of Near, which spans y -0.5 to 0.5 and z 4.5 to 5.5,
  // so being inside is not only tested at the centre.
  for (const Vector3& origin : {Vector3{0, 0, 5}, Vector3{0, 0.4f, 4.6f}})
    EXPECT_EQ(Ray(origin, LayerMask::All()), farBox) << origin.y;
  // The same holds for a box that is part of a body, and for spheres and capsules.
  With([&] {
    auto& body = nearBox->Object().AddComponent<RigidBody>();
    body.SetKinematic(true);
    nearBox->Object().AddComponent<SphereCollider>().radius = 1.0f;
    auto& capsule = farBox->Object().AddComponent<CapsuleCollider>();
    // Axis 2 is z. The capsule lies along the ray and sticks out of Far's box, so a ray from Near
    // meets it before the box's face at 9.5.
    capsule.direction = 2;
    capsule.height = 4.0f;
  });
  EXPECT_EQ(Ray({0, 0, 5}, LayerMask::All()), farBox->Object().GetComponent<CapsuleCollider>());
  // Inside both the box and the capsule, with nothing further along the ray.
  EXPECT_EQ(Ray({0, 0, 10}, LayerMask::All()), nullptr);
}

TEST_F(QueryFixture, OverlapSphereReportsEachColliderOnceWithItsBody) {
  // Two boxes of one body are two colliders; the body's wheels are colliders of the car.
  SceneObject& crate = Make("Crate", {20, 0, 0});
  AddBox(crate);
  // The lid spans heights 0.5 to 1.0 and rests on the crate's top. The sphere of radius 2 reaches
  // both boxes and nothing from SetUp, which is 20 away.
  SceneObject& lid = Make("Lid", {20, 0.75f, 0}, &crate);
  BoxCollider& lidBox = AddBox(lid, {1, 0.5f, 1});
  RigidBody& body = AddBody(crate);
  const auto found = With([&] { return Physics::OverlapSphere({20, 0, 0}, 2.0f); });
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], crate.GetComponent<BoxCollider>());
  EXPECT_EQ(found[1], &lidBox);
  EXPECT_EQ(found[1]->AttachedBody(), &body);

  const auto car = With([&] { return MakeCar({-20, 0.45f, 0}); });
  const auto nearWheel = With([&] { return Physics::OverlapSphere({-20.8f, 0.1f, 1.8f}, 0.3f); });
  // The sphere is small enough to reach one wheel and leave out the chassis and the other wheels.
  ASSERT_EQ(nearWheel.size(), 1u);
  EXPECT_EQ(nearWheel[0], car.wheels[0]);
  EXPECT_EQ(nearWheel[0]->AttachedBody(), car.body);

  EXPECT_EQ(With([&] { return Physics::OverlapSphere({0, 0, 3}, 0.1f); }).size(), 1u);  // the trigger
  EXPECT_TRUE(With([&] { return Physics::OverlapSphere({0, 0, 3}, 0.1f, LayerMask::All(), TriggerMode::Ignore); }).empty());
  // Near encloses this sphere but is on layer 2, so the mask drops it.
  EXPECT_TRUE(With([&] { return Physics::OverlapSphere({0, 0, 5}, 0.1f, LayerMask::Of({0})); }).empty());
}

TEST_F(QueryFixture, RayMeetsAWheelAsAColliderOfTheCarButNotFromInsideIt) {
  // Not yet stepped, the wheels hang at full travel: centres 0.2 below the hard points.
  const auto car = With([&] { return MakeCar({-20, 0.45f, 0}); });
  With([&] {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-25, 0.25f, 1.3f}, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, car.wheels[0]);
    EXPECT_EQ(hit.body, car.body);
    // The wheel's centre is 4.2 from the origin and its surface 0.35 nearer, which makes 3.85.
    EXPECT_NEAR(hit.distance, 25 - 20.8f - 0.35f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // From the front left wheel's centre: the front right one, under the chassis.
    ASSERT_TRUE(Physics::Raycast({-20.8f, 0.25f, 1.3f}, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, car.wheels[1]);
    // The front wheels' centres are 1.6 apart, so the hit comes at 1.25. The wheel around the
    // origin is not reported.
    EXPECT_NEAR(hit.distance, 1.6f - 0.35f, 1e-4f);
  });
}

// The wheels cut boxes and spheres themselves and leave other shapes to Bullet: on each kind
// of ground their ray must agree with the general ray cast.
TEST_F(PhysicsFixture, WheelGroundRayAgreesWithTheRayCastOnEveryShape) {
  // add builds the shape on the given object and returns the collider the ray has to meet, which
  // need not sit on that object itself.
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> add;
  };
  const Case cases[] = {
      {"tilted box", [](SceneObject& o) -> Collider& {
         o.GetTransform().SetRotation(Quaternion::Euler(20, 30, 10));
         auto& b = o.AddComponent<BoxCollider>();
         b.size = {2, 1, 3};
         return b;
       }},
      {"sphere", [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); }},
      {"capsule", [](SceneObject& o) -> Collider& {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 0;
         return c;
       }},
      {"mesh", [](SceneObject& o) -> Collider& {
         auto& m = o.AddComponent<MeshCollider>();
         m.vertices = {{-1, 0, -1}, {1, 0.5f, -1}, {1, 0.5f, 1}, {-1, 0, 1}};
         // Two triangles sharing the edge from vertex 0 to 2 form a slope that rises from 0 to 0.5
         // along x. Their winding points the normals up towards the ray: (2, 0.5, 2) x (2, 0.5, 0)
         // = (-1, 4, 0).
         m.triangles = {0, 2, 1, 0, 3, 2};
         return m;
       }},
      {"second box of a kinematic body", [](SceneObject& o) -> Collider& {
         // This lower box belongs to the same body, so the result must name the tilted box above
         // it and not just any collider of the body.
         o.AddComponent<BoxCollider>().center = {0, -0.5f, 0};
         SceneObject& top = o.CreateChild("Top");
         top.GetTransform().SetLocalPosition({0, 0.25f, 0});
         top.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 15));
         auto& b = top.AddComponent<BoxCollider>();
         o.AddComponent<RigidBody>().SetKinematic(true);
         return b;
       }},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Earlier shapes stay in the scene; the spacing keeps them out of the way of later rays.
    x += 10;
    Collider& shape = With([&]() -> Collider& { return c.add(Make(c.name, {x, 0, 0})); });
    h.Step();
    With([&] {
      // Straight down, but off the shape's centre: on the sphere the normal is then tilted, so a
      // wrong one can't pass as plain up.
      const Vector3 from{x + 0.3f, 3, 0.2f}, to{x + 0.3f, -3, 0.2f};
      RaycastHit expected;
      ASSERT_TRUE(Physics::Raycast(from, to - from, expected, 6)) << c.name;
      // Makes sure the reference ray met the intended shape before the wheel ray is measured
      // against it.
      ASSERT_EQ(expected.collider, &shape) << c.name;
      GroundHit ground;
      ASSERT_TRUE(World().CastWheelRay(from, to, nullptr, ground)) << c.name;
      EXPECT_EQ(ground.collider, &shape) << c.name;
      EXPECT_NEAR(ground.distance, expected.distance, 2e-3f) << c.name;
      // For unit normals a difference of 0.002 is an angle of about 0.1 degrees.
      EXPECT_NEAR(Vector3::Distance(ground.normal, expected.normal), 0.0f, 2e-3f) << c.name;
    });
  }
}

}  // namespace
}  // namespace redline::testing
