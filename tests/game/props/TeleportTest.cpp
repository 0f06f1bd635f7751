// Teleports and scene-change triggers in a room: the owner's object jumps and every copy
// follows, later joiners replay the jumps, and only the master takes the room elsewhere.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/NetworkedComponent.h"
#include "core/TypeRegistry.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "props/PropsTypes.h"

namespace redline::testing {
namespace {

// Counts the teleports that reach its object, beside the object's real receiver.
class TeleportCounter : public NetworkedComponent, public RemoteCalls<TeleportCounter> {
  REDLINE_COMPONENT(TeleportCounter)
 public:
  // Registering under the name the pads' calls carry makes each call that runs on the object add
  // to the count as well. Count takes the same position and rotation arguments, but ignores them.
  static void DescribeRemoteCalls(RemoteMethodBuilder<TeleportCounter>& t) {
    t.Add("RPC_Teleport", &TeleportCounter::Count);
  }
  int received = 0;

 private:
  void Count(Vector3, Quaternion) { ++received; }
};

// A yard with two teleport pads (each sends to a point beside the other) and a gate to "Next";
// "Mover" is a networked "Player", "Rider" has its collider on a child below the view, and
// "Crate" is a scene object without a view.
struct Yard : ::testing::Test {
  NetHarness net;

  Yard() {
    // A Yard is built anew for each test, so the static local keeps the type registration to one
    // run per process. The returned true only gives the static a value to hold.
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterPropsTypes();
      TypeRegistry::Global().Add<TeleportCounter>();
      return true;
    }();
    (void)registered;
    Harness& h = net.Devices();
    h.AddSceneText("Lobby", R"({"objects": []})");
    h.AddSceneText("Next", R"({"objects": []})");
    h.AddSceneText("Yard", R"({"objects": [
        {"id": "toB", "name": "BesideB", "position": [50, 1, 4], "rotation": [0, 180, 0]},
        {"id": "toA", "name": "BesideA", "position": [0, 1, 4], "rotation": [0, 90, 0]},
        {"name": "PadA", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "TeleportTrigger", "fields": {"teleportTarget": {"object": "toB"}}}]},
        {"name": "PadB", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "TeleportTrigger", "fields": {"teleportTarget": {"object": "toA"}}}]},
        {"name": "Gate", "position": [0, 0, -30], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
          {"type": "SceneChangeTrigger", "fields": {"sceneToLoad": "Next"}}]},
        {"name": "Crate", "tag": "Player", "position": [0, 0, 10], "components": [{"type": "BoxCollider"},
          {"type": "RigidBody", "fields": {"useGravity": false}}]}]})");
    // Gravity is off because tests compare positions with the exact spawn point (0, 0, 20) after
    // several steps, and a falling body would fail them.
    h.AddTemplateText("Mover", R"({"name": "Mover", "tag": "Player", "components": [
        {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "NetworkView"}, {"type": "TeleportReceiver"}, {"type": "TeleportCounter"}]})");
    // The "Player" tag and the collider sit on Seat while the view sits on the root, so an
    // entering collider has the right tag but no view on its own object.
    h.AddTemplateText("Rider", R"({"name": "Rider", "components": [
        {"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "NetworkView"}, {"type": "TeleportReceiver"}],
        "children": [{"name": "Seat", "tag": "Player", "components": [{"type": "BoxCollider"}]}]})");
  }

  Device& AddPlayer(const std::string& name) { return net.AddPlayer(name, "Lobby"); }
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
  // The search result is dereferenced at once, so the name must belong to an object that is found
  // on that device.
  static SceneObject& Named(Device& d, const std::string& name) { return *Harness::FindObject(d, name); }
  static SceneObject& Object(Device& d, int32_t view) { return Net(d).FindView(view)->Object(); }

  // Spawns the object on its owner and returns the view id, by which the other devices find their
  // copies. It waits up to 30 frames for every listed device to have the view, then steps twice
  // more. If spawning fails the id is 0 and the test goes on with a recorded failure.
  int32_t Create(Device& owner, const std::vector<Device*>& everyone, const std::string& name) {
    SceneObject* o = On(owner, [&] { return Net(owner).Instantiate(name, {0, 0, 20}, Quaternion::Identity()); });
    EXPECT_NE(o, nullptr);
    const int32_t id = o ? o->GetComponent<NetworkView>()->ViewId() : 0;
    EXPECT_TRUE(net.RunUntil(
        [&] {
          for (Device* d : everyone)
            if (!Net(*d).FindView(id)) return false;
          return true;
        },
        30));
    net.Step(2);
    return id;
  }
  // The object's collider (its own, or its first child's) enters a trigger volume.
  void Enter(Device& d, const std::string& volume, SceneObject& object) {
    Collider& collider = *object.GetComponentInChildren<BoxCollider>();
    // The event goes straight into this one device's physics world, so nothing has to move, and
    // the other devices learn of the entry only through what the trigger sends.
    On(d, [&] {
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, *Named(d, volume).GetComponent<BoxCollider>(),
                                         collider);
    });
  }
  // Counts calls this device has sent, where TeleportCounter counts calls that arrived. Each
  // comparison adds 0 or 1.
  int Teleports(Device& d) {
    int n = 0;
    for (const OutgoingCall& c : net.OutgoingCalls(d)) n += c.method == "RPC_Teleport";
    return n;
  }
  static void ExpectPose(SceneObject& o, const Vector3& at, const Quaternion& facing, const std::string& where) {
    EXPECT_LT((o.GetTransform().Position() - at).Magnitude(), 1e-4f) << where;
    EXPECT_LT(Quaternion::Angle(o.GetTransform().Rotation(), facing), 0.01f) << where;
  }
};

struct TwoInTheYard : Yard {
  // The Yard base is constructed before these members, so the types and the "Lobby" scene exist by
  // the time the players are added.
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");

  // Setting up the room here rather than in the constructor allows ASSERT, and a fatal failure in
  // SetUp skips the test body. The tests count on a being the master and b not.
  void SetUp() override {
    ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Yard"));
    ASSERT_TRUE(net.LoadSceneForRoom(a, "Yard"));
  }
};

TEST_F(TwoInTheYard, TheOwnersJumpIsSeenOnEveryDeviceAndKeepsTheSpeed) {
  const int32_t mover = Create(b, {&a, &b}, "Mover");
  On(b, [&] {
    RigidBody& body = *Object(b, mover).GetComponent<RigidBody>();
    body.SetVelocity({0, 0, 7});
    body.SetAngularVelocity({0, 2, 0});
  });
  // The copy on a's device entering the pad is left to the owner.
  Enter(a, "PadA", Object(a, mover));
  EXPECT_EQ(Object(a, mover).GetTransform().Position(), Vector3(0, 0, 20));

  Enter(b, "PadA", Object(b, mover));
  // Checked before any step: the owner jumps inside the trigger event itself, without waiting for
  // the network.
  ExpectPose(Object(b, mover), {50, 1, 4}, Quaternion::Euler(0, 180, 0), "owner");
  EXPECT_EQ(Object(b, mover).GetComponent<RigidBody>()->Velocity(), Vector3(0, 0, 7));
  EXPECT_EQ(Object(b, mover).GetComponent<RigidBody>()->AngularVelocity(), Vector3(0, 2, 0));
  const OutgoingCall& sent = net.OutgoingCalls(b).back();
  EXPECT_EQ(sent.method, "RPC_Teleport");
  // The buffered target reaches the other players and is kept for those who join later. It leaves
  // out the sender, so the owner has to move its object itself.
  EXPECT_EQ(sent.target, RemoteTarget::OthersBuffered);
  EXPECT_EQ(Object(b, mover).GetComponent<TeleportCounter>()->received, 0);  // not sent to itself

  net.Step(2);
  ExpectPose(Object(a, mover), {50, 1, 4}, Quaternion::Euler(0, 180, 0), "copy");
  EXPECT_EQ(Object(a, mover).GetComponent<TeleportCounter>()->received, 1);
}

TEST_F(TwoInTheYard, OnlyAViewOnTheCollidersOwnObjectIsTeleported) {
  const int32_t rider = Create(b, {&a, &b}, "Rider");
  Enter(b, "PadA", Object(b, rider));
  EXPECT_EQ(Object(b, rider).GetTransform().Position(), Vector3(0, 0, 20));
  Enter(b, "PadA", Named(b, "Crate"));
  Enter(a, "PadA", Named(a, "Crate"));  // the master's scene object, but without a view
  for (Device* d : {&a, &b}) EXPECT_EQ(Named(*d, "Crate").GetTransform().Position(), Vector3(0, 0, 10));
  // An unchanged position alone would not show that no call went out, so the sent calls are
  // counted too.
  for (Device* d : {&a, &b}) EXPECT_EQ(Teleports(*d), 0) << d->Name();
}

TEST_F(TwoInTheYard, OnlyTheOwnerMayTeleportItsObject) {
  const int32_t mover = Create(b, {&a, &b}, "Mover");
  NetworkView& copyOnA = *Net(a).FindView(mover);
  // The call is made directly from the copy, without a pad. RemoteTarget::All also runs it on a
  // itself, so both devices have to refuse it; one that accepted would show (9, 9, 9).
  On(a, [&] { copyOnA.Call("RPC_Teleport", RemoteTarget::All, Vector3(9, 9, 9), Quaternion::Identity()); });
  net.Step(3);
  for (Device* d : {&a, &b}) EXPECT_EQ(Object(*d, mover).GetTransform().Position(), Vector3(0, 0, 20)) << d->Name();
}

TEST_F(TwoInTheYard, ALaterPlayerReplaysEveryJumpInOrder) {
  const int32_t mover = Create(b, {&a, &b}, "Mover");
  // Ending on PadA makes the order visible: a replay that finished with PadB's jump would leave
  // the copy at (0, 1, 4), facing 90 degrees.
  for (const char* pad : {"PadA", "PadB", "PadA"}) {
    Enter(b, pad, Object(b, mover));
    net.Step(1);
  }
  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Yard"));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(c) == "Yard" && Net(c).FindView(mover); }, 60));
  net.Step(3);
  // The final pose would be the same if only the last jump were replayed, so the count of 3 is
  // what proves that all were.
  EXPECT_EQ(Object(c, mover).GetComponent<TeleportCounter>()->received, 3);
  ExpectPose(Object(c, mover), {50, 1, 4}, Quaternion::Euler(0, 180, 0), "late copy");
}

TEST_F(TwoInTheYard, OnlyTheMasterTakesTheRoomElsewhere) {
  const int32_t mover = Create(b, {&a, &b}, "Mover");
  // b is no master: its own "Player" entering loads nothing there.
  Enter(b, "Gate", Object(b, mover));
  net.Step(5);
  for (Device* d : {&a, &b}) EXPECT_EQ(Scene(*d), "Yard") << d->Name();

  // The master reacts to any "Player" it sees enter, here the copy of b's object.
  Object(a, mover).SetTag("Untagged");
  Enter(a, "Gate", Object(a, mover));
  net.Step(5);
  EXPECT_EQ(Scene(a), "Yard");
  Object(a, mover).SetTag("Player");
  Enter(a, "Gate", Object(a, mover));
  // The load starts on a alone; b arriving in "Next" as well shows that the whole room is taken
  // along.
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "Next" && Scene(b) == "Next"; }, 60));
  EXPECT_TRUE(Net(b).Client().InRoom());
}

TEST_F(Yard, OutsideARoomNoSceneChanges) {
  Device& d = net.AddDevice("d");
  net.Devices().LoadScene(d, "Yard");
  // The crate carries the "Player" tag, so the tag is not what holds the gate back here; being
  // outside a room is.
  Enter(d, "Gate", Named(d, "Crate"));
  net.Step(2);
  EXPECT_EQ(Scene(d), "Yard");
}

}  // namespace
}  // namespace redline::testing
