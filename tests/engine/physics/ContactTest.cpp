// Contacts and triggers: who hears them, what they carry, enter/stay/exit and destroy.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace redline::testing {
namespace {

// Names and vectors are copied out of the callback, because the objects involved may be destroyed
// before the test looks. Trigger records leave both vectors at their default.
struct Heard {
  std::string what;
  std::string other;
  Vector3 relativeVelocity;
  Vector3 normal;
};

// Logs the contacts and triggers its object hears.
class Listener : public Component {
  REDLINE_COMPONENT(Listener)
 public:
  // Outlives the component, for listeners whose object is destroyed.
  std::shared_ptr<std::vector<Heard>> log = std::make_shared<std::vector<Heard>>();
  // Bound to the vector that log points to, so log has to be declared first and must not be
  // pointed elsewhere later.
  std::vector<Heard>& heard = *log;
  bool destroyOnEnter = false;
  void OnContactEnter(const Contact& c) override { Note("enter", c); }
  void OnContactStay(const Contact& c) override { Note("stay", c); }
  void OnContactExit(const Contact& c) override { Note("exit", c); }
  void OnTriggerEnter(Collider& other) override { heard.push_back({"trigger-enter", other.Object().Name(), {}, {}}); }
  void OnTriggerExit(Collider& other) override { heard.push_back({"trigger-exit", other.Object().Name(), {}, {}}); }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.what == what; }));
  }

 private:
  void Note(const char* what, const Contact& c) {
    // A contact without points is recorded with a default normal, since front() on an empty list
    // is undefined.
    heard.push_back({what, c.OtherObject().Name(), c.relativeVelocity,
                     c.contacts.empty() ? Vector3{} : c.contacts.front().normal});
    // The record is written before the object is destroyed. Wrapping the word in std::string makes
    // == compare text instead of addresses.
    if (destroyOnEnter && std::string(what) == "enter") Objects::Destroy(Object());
  }
};

struct ContactFixture : PhysicsFixture {
  Listener& Listen(SceneObject& o) {
    return With([&]() -> Listener& { return o.AddComponent<Listener>(); });
  }
};

TEST_F(ContactFixture, BodiesMeetingReportThePreImpactRelativeVelocityOnBothSides) {
  SceneObject& a = Make("A", {0, 0, 0});
  // Unit boxes 2.2 apart leave a gap of 1.2. Closing at 12 it is gone after 0.1 s, or 5 steps of
  // 0.02 s, so 10 steps include the impact.
  SceneObject& b = Make("B", {0, 0, 2.2f});
  AddBox(a);
  AddBox(b);
  RigidBody& ba = AddBody(a, 1.0f, false);
  RigidBody& bb = AddBody(b, 1.0f, false);
  With([&] {
    ba.SetVelocity({0, 0, 6});
    bb.SetVelocity({0, 0, -6});
  });
  Listener& la = Listen(a);
  Listener& lb = Listen(b);
  h.Step(10);
  ASSERT_GE(la.Count("enter"), 1);
  EXPECT_EQ(la.Count("enter"), 1);
  const Heard& ea = la.heard.front();
  EXPECT_EQ(ea.other, "B");
  EXPECT_NEAR(ea.relativeVelocity.z, 12.0f, 0.5f);  // A's velocity minus B's
  EXPECT_NEAR(ea.normal.z, -1.0f, 1e-3f);          // from B towards A
  const Heard& eb = lb.heard.front();
  EXPECT_EQ(eb.what, "enter");
  // The same contact seen from B: velocity and normal both change sign.
  EXPECT_NEAR(eb.relativeVelocity.z, -12.0f, 0.5f);
  EXPECT_NEAR(eb.normal.z, 1.0f, 1e-3f);
}

TEST_F(ContactFixture, ChildColliderAndStaticGroundBothHearAndTheOtherObjectIsTheBody) {
  SceneObject& ground = Make("Ground", {0, -0.5f, 0});
  AddBox(ground, {20, 1, 20});
  SceneObject& crate = Make("Crate", {0, 1.0f, 0});
  // The position is in world space, so the box spans heights 0.5 to 0.7 while the ground's top is
  // at 0. The crate has to fall 0.5 before the two meet.
  SceneObject& bottom = Make("Bottom", {0, 0.6f, 0}, &crate);
  AddBox(bottom, {1, 0.2f, 1});
  AddBody(crate);
  Listener& onGround = Listen(ground);
  Listener& onCrate = Listen(crate);
  Listener& onBottom = Listen(bottom);
  h.Step(60);  // falls, lands and rests
  EXPECT_EQ(onGround.Count("enter"), 1);
  // The crate has no collider of its own; it hears the contact because its body owns the child's
  // box.
  EXPECT_EQ(onCrate.Count("enter"), 1);
  EXPECT_EQ(onBottom.Count("enter"), 1);
  EXPECT_GT(onGround.Count("stay"), 5);
  EXPECT_EQ(onGround.heard.front().other, "Crate");  // the body's object, not the child
  EXPECT_EQ(onBottom.heard.front().other, "Ground");
  EXPECT_EQ(onGround.Count("exit"), 0);
  // Lifted away: the pair ends once.
  With([&] { crate.GetTransform().SetPosition({0, 5, 0}); });
  h.Step(2);
  EXPECT_EQ(onGround.Count("exit"), 1);
  EXPECT_EQ(onCrate.Count("exit"), 1);
}

TEST_F(ContactFixture, TriggersEnterAndExitOncePerPairOnBothSides) {
  SceneObject& zone = Make("Zone", {0, 0, 5});
  AddBox(zone, {2, 2, 2}, true);
  SceneObject& wall = Make("Wall", {0, 0, 5.5f});  // static inside the static trigger: no body, no event
  AddBox(wall, {0.2f, 0.2f, 0.2f});
  SceneObject& ball = Make("Ball", {0, 0, 0});
  With([&] { ball.AddComponent<SphereCollider>().radius = 0.25f; });
  RigidBody& body = AddBody(ball, 1.0f, false);
  With([&] { body.SetVelocity({0, 0, 5}); });
  ball.SetLayer(3);
  Listener& onZone = Listen(zone);
  Listener& onBall = Listen(ball);
  // Into the zone (before it reaches the wall's box), then lifted out of it.
  h.Step(45);
  With([&] { ball.GetTransform().SetPosition({0, 3, 5}); });
  h.Step(5);
  // Exactly two records: the frames spent inside add no further enter, and the wall adds nothing.
  ASSERT_EQ(onZone.heard.size(), 2u);
  EXPECT_EQ(onZone.heard[0].what, "trigger-enter");
  EXPECT_EQ(onZone.heard[0].other, "Ball");
  EXPECT_EQ(onZone.heard[1].what, "trigger-exit");
  EXPECT_EQ(onBall.Count("trigger-enter"), 1);
  EXPECT_EQ(onBall.Count("trigger-exit"), 1);
  EXPECT_EQ(onBall.heard[0].other, "Zone");
}

TEST_F(ContactFixture, DestroyInACallbackDropsTheObjectsLaterCallbacks) {
  SceneObject& a = Make("A", {0, 0, 0});
  // Unit boxes 0.98 apart already overlap by 0.02, so the contact is there in the first step.
  SceneObject& b = Make("B", {0, 0, 0.98f});
  AddBox(a);
  AddBox(b);
  AddBody(a, 1.0f, false);
  AddBody(b, 1.0f, false);
  Listener& first = Listen(a);
  first.destroyOnEnter = true;
  Listener& second = Listen(a);  // same object: queued after the first
  Listener& other = Listen(b);
  // Copied before the step, because both listeners are gone with A once it has run.
  const auto firstLog = first.log, secondLog = second.log;
  h.Step();
  EXPECT_EQ(firstLog->size(), 1u);
  // Its enter was due after the first listener's, which had destroyed the object by then.
  EXPECT_TRUE(secondLog->empty());
  // B still hears the contact, although A is destroyed while it is being delivered.
  EXPECT_EQ(other.Count("enter"), 1);
  EXPECT_EQ(h.FindObject(d, "A"), nullptr);
}

TEST_F(ContactFixture, InjectedContactReachesColliderAndBodyObjects) {
  SceneObject& car = Make("Car", {});
  SceneObject& bumper = Make("Bumper", {0, 0, 2}, &car);
  BoxCollider& bumperBox = AddBox(bumper);
  AddBody(car);
  BoxCollider& post = AddBox(Make("Post", {0, 0, 10}));
  Listener& onCar = Listen(car);
  Listener& onBumper = Listen(bumper);
  h.Step();
  // Bumper and post are 7 apart face to face, so no real contact can add records. Delivery is
  // immediate, and the checks need no further step.
  With([&] { World().DeliverContact(PhysicsWorld::Phase::Enter, bumperBox, post, {0, 0, 7}); });
  ASSERT_EQ(onCar.heard.size(), 1u);
  ASSERT_EQ(onBumper.heard.size(), 1u);
  EXPECT_EQ(onCar.heard[0].other, "Post");
  EXPECT_EQ(onCar.heard[0].relativeVelocity.z, 7.0f);
}

}  // namespace
}  // namespace redline::testing
