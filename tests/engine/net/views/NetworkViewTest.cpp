// Network views on several devices: networked creation and destruction, remote calls, streams
// and pose sync, over the in-process room server.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestWorld.h"
#include "core/Objects.h"
#include "net/protocol/MessageCodec.h"
#include "net/views/NetworkPoseSync.h"
#include "physics/RigidBody.h"

namespace redline::testing {
namespace {

// Two devices that already share a room when a test body starts. The order matters: a is added and
// listed first, so it creates the room, becomes its master and plays as actor 1, while b is actor
// 2. The expected ids below rest on this: a's first networked object gets view 1001, b's first
// gets 2001.
struct TwoPlayers : NetWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");

  // EXPECT and not ASSERT, because gtest's ASSERT macros return from the enclosing function and
  // cannot be used in a constructor. After a failure here the test body still runs.
  TwoPlayers() { EXPECT_TRUE(net.PutInRoom({&a, &b}, "Room_Test")); }
};

// Probe copies the view's id, owner and IsMine into its own fields inside OnCreated, so the test
// sees what the callback saw. Reading the view later would not show that it was filled in before
// the callback ran.
TEST_F(TwoPlayers, CreationGivesIdsAndOwnerBeforeTheCreationCallbacksOnEveryDevice) {
  SceneObject* car = CreateCar(a, {3, 0, 4});
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name().rfind("Car", 0), 0u);
  Probe* mine = car->GetComponent<Probe>();
  EXPECT_EQ(mine->viewAtCreation, 1001);
  EXPECT_EQ(mine->ownerAtCreation, 1);
  EXPECT_TRUE(mine->mineAtCreation);

  ASSERT_TRUE(Arrived(b, 1001));
  Probe* copy = ProbeOf(b, 1001);
  EXPECT_EQ(copy->viewAtCreation, 1001);
  EXPECT_EQ(copy->ownerAtCreation, 1);
  EXPECT_FALSE(copy->mineAtCreation);
  EXPECT_EQ(copy->GetTransform().Position(), (Vector3{3, 0, 4}));
  // The server counts the networked object once, although two devices now hold an instance of it.
  EXPECT_EQ(net.FindRoom("Room_Test")->ObjectCount(), 1u);
}

// A template without a network view (a camera, say) is never created over the network: not
// by the game, and not as a copy that a modified client announces.
TEST_F(TwoPlayers, OnlyTemplatesWithTheAnnouncedViewsAreCreatedOverTheNetwork) {
  net.Devices().AddTemplateText("Plain", R"({"name": "Plain", "components": [{"type": "Probe"}]})");
  EXPECT_EQ(On(a, [&] { return Net(a).Instantiate("Plain", {}, Quaternion::Identity()); }), nullptr);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "Template Plain has no network view"));

  struct Case {
    const char* name;
    msg::CreateObject creation;
  };
  // The first case names a template with no view to take the id; the second announces two ids for
  // Car, which has a single NetworkView. The ids stay clear of 1001, which the regular creation at
  // the end must still get.
  const std::vector<Case> cases = {
      {"no view", msg::CreateObject{0, {1501}, "Plain", {}, {}, 0, Value()}},
      {"other views than the template's", msg::CreateObject{0, {1502, 1503}, "Car", {}, {}, 0, Value()}},
  };
  LinkId link = *Net(a).Client().CurrentLink();
  for (const Case& c : cases) {
    // Sending the encoded message by hand goes around Instantiate, which has just refused Plain on
    // a, so it is the receiving device's own check that is tested here.
    net.TransportOf(a).Send(link, Channel::Reliable, MessageCodec::Encode(c.creation));
    net.Step(5);
    EXPECT_EQ(View(b, c.creation.viewIds.front()), nullptr) << c.name;
  }
  EXPECT_TRUE(JournalOf(b, "Plain(Clone)").empty()) << "no component of a refused copy ever ran";
  EXPECT_TRUE(JournalOf(b, "Car(Clone)").empty());
  // The log line shows that the announcement got as far as b and was turned down there. A null
  // view alone could also mean that the message was lost on the way.
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Error, "Refused a copy of Plain from actor 1"));
  // The game's own creations still arrive.
  CreateCar(a);
  // Still 1001: neither the failed Instantiate nor the hand-written announcements used up one of
  // a's ids.
  EXPECT_TRUE(Arrived(b, 1001));
}

TEST_F(NetWorld, CreationOutsideARoomOrOfAnUnknownTemplateGivesNone) {
  Device& a = AddPlayer("a");
  EXPECT_EQ(CreateCar(a), nullptr);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "outside a room"));

  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Solo"));
  EXPECT_EQ(On(a, [&] { return Net(a).Instantiate("Bus", {}, Quaternion::Identity()); }), nullptr);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "No template named Bus"));
  // A creation that fails on the device must not leave an object behind on the server.
  EXPECT_EQ(net.FindRoom("Room_Solo")->ObjectCount(), 0u);
}

TEST_F(TwoPlayers, AllRunsInsideTheCallOthersOnlyThere) {
  SceneObject* car = CreateCar(a);
  NetworkView* view = NetworkView::Of(*car->GetComponent<Probe>());
  // Drops the "created" line, so that the exact comparisons below see the calls alone.
  Journal(a).clear();
  On(a, [&] {
    EXPECT_TRUE(view->Call("Hit", RemoteTarget::All, 5));
    // Inside the call, before anything was pumped.
    EXPECT_EQ(JournalOf(a, "Car(Copy)"), (std::vector<std::string>{"Hit 5 from 1"}));
    EXPECT_TRUE(view->Call("Say", RemoteTarget::Others, std::string("hi")));
  });
  EXPECT_EQ(JournalOf(a, "Car(Copy)"), (std::vector<std::string>{"Hit 5 from 1"}));

  ASSERT_TRUE(Arrived(b, 1001));
  net.Step(2);
  // The copy came with the calls in one pump: its first frame still runs before them.
  EXPECT_EQ(JournalOf(b, "Car(Copy)"),
            (std::vector<std::string>{"created", "first frame", "Hit 5 from 1", "Say hi"}));
  // The value tells the order apart. First frame, then Hit: 0 + 5 = 5. The other way round, Hit
  // would make it -1 + 5 = 4 and the first frame would then reset it to 0.
  EXPECT_EQ(ProbeOf(b, 1001)->value, 5);
  // A call to All is recorded as sent too, although its local half has already run inside Call.
  ASSERT_EQ(net.OutgoingCalls(a).size(), 2u);
  EXPECT_EQ(net.OutgoingCalls(a)[1].method, "Say");
}

TEST_F(TwoPlayers, AnyMemberCallsThroughAnyViewAndTheServerStampsTheSender) {
  CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  // Lets the first frames pass on both devices, so that their journal lines are written before the
  // clear and cannot mix with the expected calls.
  net.Step(2);
  Journal(a).clear();
  On(b, [&] { View(b, 1001)->Call("Hit", RemoteTarget::Others, 2); });
  // A forged sender field, written straight onto the wire.
  msg::RemoteCall forged{1, 1001, "Hit", RemoteTarget::Others, {Value(int32_t{3})}, 0};
  Transport& wire = net.TransportOf(b);
  wire.Send(*Net(b).Client().CurrentLink(), Channel::Reliable, MessageCodec::Encode(forged));
  net.Step(3);
  // Both calls come from b's link, so both carry actor 2, whatever the second message claimed.
  // They also arrive in the order sent.
  EXPECT_EQ(JournalOf(a, "Car(Copy)"), (std::vector<std::string>{"Hit 2 from 2", "Hit 3 from 2"}));
}

TEST_F(TwoPlayers, ArgumentsAreCheckedBeforeAnythingRuns) {
  SceneObject* car = CreateCar(a);
  NetworkView* view = car->GetComponent<NetworkView>();
  ASSERT_TRUE(Arrived(b, 1001));
  net.Step(2);
  Journal(a).clear();
  Journal(b).clear();
  struct Case {
    const char* method;
    ValueArray arguments;
  };
  const Case cases[] = {
      {"Hit", {Value("7")}},                                           // wrong type
      {"Hit", {}},                                                     // too few
      {"Hit", {Value(int32_t{1}), Value(int32_t{2})}},                 // too many
      {"Aim", {Value(std::numeric_limits<float>::quiet_NaN())}},       // not finite
      {"Aim", {Value(std::numeric_limits<float>::infinity())}},
  };
  // RemoteTarget::All makes this strict: an argument list that passed the check would run on a at
  // once and show in its journal, and would be sent to b as well.
  for (const Case& c : cases) {
    On(a, [&] { EXPECT_FALSE(view->CallWith(c.method, RemoteTarget::All, c.arguments)) << c.method; });
  }
  EXPECT_TRUE(net.OutgoingCalls(a).empty());
  // One error for each of the five cases. A new case needs this count raised.
  EXPECT_EQ(a.Logs().Count(LogLevel::Error, "refused"), 5);

  // The same mismatch from a client that skips the check is dropped where it lands.
  On(a, [&] { Net(a).Client().SendRemoteCall(1001, "Hit", RemoteTarget::Others, {Value(1.5f)}); });
  // Jump is not among the methods that Probe registers, so b has nothing to match the arguments
  // against. That is logged as a warning, while wrong arguments for a known method are an error.
  On(a, [&] { Net(a).Client().SendRemoteCall(1001, "Jump", RemoteTarget::Others, {}); });
  net.Step(3);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Error, "Remote call Hit on view 1001 dropped"));
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Warning, "Remote call Jump on view 1001 has no receiver"));
  EXPECT_TRUE(Journal(a).empty());
  EXPECT_TRUE(Journal(b).empty());
}

TEST_F(TwoPlayers, CallsForUnknownOrDestroyedViewsAreDroppedWithAWarning) {
  SceneObject* car = CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  // Objects::Destroy acts on b alone and tells nobody, so a still holds its car and can go on
  // calling through view 1001.
  On(b, [&] { Objects::Destroy(View(b, 1001)->Object()); });
  net.Step();
  On(a, [&] { car->GetComponent<NetworkView>()->Call("Hit", RemoteTarget::Others, 1); });
  net.Step(3);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Warning, "Remote call Hit for unknown view 1001 dropped"));
}

TEST_F(NetWorld, AMasterOnlyCallReachesOnlyTheMasterAlsoAfterASwitch) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&a, &b, &c}, "Room_Test"));
  // The board is a scene object with view 5 on every device, so all three can be called through
  // the same id and compared by the same journal prefix.
  auto hits = [&](Device& d) { return JournalOf(d, "MenuBoard"); };
  for (Device* d : {&a, &b, &c}) Journal(*d).clear();

  On(b, [&] { EXPECT_TRUE(View(b, 5)->Call("Hit", RemoteTarget::Master, 3)); });
  // The master's own call runs at once, inside the call, and goes nowhere else.
  On(a, [&] { EXPECT_TRUE(View(a, 5)->Call("Hit", RemoteTarget::Master, 4)); });
  EXPECT_EQ(hits(a), (std::vector<std::string>{"Hit 4 from 1"}));
  net.Step(4);
  // The master's call is listed first although b called earlier: it ran on the spot, while b's had
  // to travel through the server.
  EXPECT_EQ(hits(a), (std::vector<std::string>{"Hit 4 from 1", "Hit 3 from 2"}));
  EXPECT_TRUE(hits(b).empty());
  EXPECT_TRUE(hits(c).empty());

  On(a, [&] { Net(a).Client().LeaveRoom(); });
  // Mastership moves only once the server has handled the leave, so the test waits for b to see
  // itself as master. Calling sooner could still address the old one.
  ASSERT_TRUE(net.RunUntil([&] { return Net(b).Client().IsMaster(); }, 20));
  for (Device* d : {&a, &b, &c}) Journal(*d).clear();
  On(c, [&] { EXPECT_TRUE(View(c, 5)->Call("Hit", RemoteTarget::Master, 5)); });
  net.Step(4);
  EXPECT_EQ(hits(b), (std::vector<std::string>{"Hit 5 from 3"}));
  EXPECT_TRUE(hits(a).empty());
  EXPECT_TRUE(hits(c).empty());
}

TEST_F(NetWorld, OutsideARoomACallRunsNowhere) {
  Device& a = AddPlayer("a");
  Journal(a).clear();
  // With All, the local half would normally run inside the call. Outside a room even that is
  // skipped, and the false result tells the caller.
  On(a, [&] { EXPECT_FALSE(View(a, 5)->Call("Hit", RemoteTarget::All, 1)); });
  EXPECT_TRUE(Journal(a).empty());
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Warning, "outside a room runs nowhere"));
}

TEST_F(TwoPlayers, StreamsAreTakenOnlyFromTheOwner) {
  SceneObject* car = CreateCar(a);
  car->GetComponent<Probe>()->health = 42;
  ASSERT_TRUE(Arrived(b, 1001));
  // Ten frames of 0.02 s are 0.2 s, enough for two sends at ten a second.
  net.Step(10);
  EXPECT_EQ(ProbeOf(b, 1001)->health, 42);

  // The copy's owner is elsewhere: what B writes into it is never sent, and B's raw attempt
  // is refused by the server.
  ProbeOf(b, 1001)->health = 7;
  On(b, [&] { Net(b).Client().SendStream(1001, {Value(int32_t{99})}); });
  // View 5 belongs to the scene and streams from the master, so b may not write it either.
  On(b, [&] { Net(b).Client().SendStream(5, {Value(int32_t{99})}); });
  net.Step(10);
  EXPECT_EQ(car->GetComponent<Probe>()->health, 42);
  EXPECT_EQ(ProbeOf(a, 5)->health, 0);
  // The 7 written locally is gone again: a keeps streaming its 42 even though the value has not
  // changed, and the next stream overwrites the copy.
  EXPECT_EQ(ProbeOf(b, 1001)->health, 42);

  // Scene views stream from the master.
  ProbeOf(a, 5)->health = 9;
  ProbeOf(b, 5)->health = 1;
  net.Step(10);
  EXPECT_EQ(ProbeOf(b, 5)->health, 9);
  EXPECT_EQ(ProbeOf(a, 5)->health, 9);
}

TEST_F(TwoPlayers, OwnedViewsAreWrittenAtTheSendRate) {
  SceneObject* car = CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  Probe* probe = car->GetComponent<Probe>();
  // Writes made while waiting for the copy to arrive are subtracted, since the number of frames
  // that took is not fixed.
  int before = probe->writes;
  net.Step(50);  // one second at 0.02 s
  // Ten writes in one second means one every 0.1 s, or every fifth frame.
  EXPECT_EQ(probe->writes - before, 10);
  // The counter rises only when the stream is writing, and a copy only reads.
  EXPECT_EQ(ProbeOf(b, 1001)->writes, 0);
  // At time scale 0 the game stands still, the network does not.
  a.Clock().timeScale = 0;
  net.Step(50);
  // Ten more in the second that followed: sending does not follow the scaled game time.
  EXPECT_EQ(probe->writes - before, 20);
}

TEST_F(TwoPlayers, PoseSyncMovesTheCopySmoothlyToTheOwnersPose) {
  SceneObject* car = CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  Quaternion turned = Quaternion::Euler(0, 90, 0);
  car->GetTransform().SetPositionAndRotation({4, 0, 0}, turned);
  // Six frames are 0.12 s, a little over one send interval, so at least one new pose has gone out
  // and the copy has had little time to ease toward it.
  net.Step(6);
  Transform& copy = View(b, 1001)->GetTransform();
  // A short move is eased in, not jumped to.
  float halfway = Vector3::Distance(copy.Position(), {4, 0, 0});
  EXPECT_GT(halfway, 0.05f);
  // The copy began 4 away, so less than 4 shows that it has set off, and the lower bound above
  // shows that it has not jumped.
  EXPECT_LT(halfway, 4.0f);
  net.Step(40);
  EXPECT_LT(Vector3::Distance(copy.Position(), {4, 0, 0}), 0.01f);
  EXPECT_LT(Quaternion::Angle(copy.Rotation(), turned), 0.5f);
  // The owner's own pose is never driven by the stream.
  EXPECT_EQ(car->GetTransform().Position(), (Vector3{4, 0, 0}));
}

TEST_F(TwoPlayers, APoseBeyondTheWorldNeverReachesTheCopy) {
  SceneObject* car = CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  car->GetTransform().SetPosition({4, 0, 0});
  net.Step(40);
  Transform& copy = View(b, 1001)->GetTransform();
  // The copy must have settled at 4 first, or the check after the bad pose could not tell standing
  // still from still easing.
  ASSERT_LT(Vector3::Distance(copy.Position(), {4, 0, 0}), 0.01f);
  // Finite but far outside the world: the copy would ease toward it and turn NaN.
  car->GetTransform().SetPosition({3e38f, 0, -3e38f});
  net.Step(20);
  EXPECT_LT(Vector3::Distance(copy.Position(), {4, 0, 0}), 0.01f);
  // A refused pose must not block the later ones: back inside the world, the copy follows again.
  car->GetTransform().SetPosition({6, 0, 0});
  net.Step(40);
  EXPECT_LT(Vector3::Distance(copy.Position(), {6, 0, 0}), 0.01f);
}

TEST_F(TwoPlayers, PoseSyncWithVelocityGivesTheCopyTheBodysVelocityAndSmoothsItsPose) {
  // Gravity is off so that the ball moves by the set velocity alone and its expected path stays a
  // straight line along x.
  net.Devices().AddTemplateText("Ball", R"({"name": "Ball", "components": [
      {"type": "NetworkView", "fields": {"observed": ["NetworkPoseSync"]}},
      {"type": "RigidBody", "fields": {"useGravity": false}},
      {"type": "NetworkPoseSync", "fields": {"syncVelocity": true}}]})");
  SceneObject* ball = On(a, [&] { return Net(a).Instantiate("Ball", {}, Quaternion::Identity()); });
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(Arrived(b, 1001));
  RigidBody& body = *ball->GetComponent<RigidBody>();
  body.SetVelocity({5, 0, 0});
  net.Step(50);
  Transform& copy = View(b, 1001)->GetTransform();
  EXPECT_LT(Vector3::Distance(View(b, 1001)->GetComponent<RigidBody>()->Velocity(), {5, 0, 0}), 1e-3f);
  // At 5 units a second for one second the ball is near x = 5. This makes sure that it really
  // moved, since two resting balls would pass the distance checks as well.
  EXPECT_GT(ball->GetTransform().Position().x, 4.0f);
  // Between poses, 0.1 s apart, the copy runs on with the streamed velocity instead of
  // falling half a metre behind.
  EXPECT_LT(Vector3::Distance(copy.Position(), ball->GetTransform().Position()), 0.3f);

  // A step aside is eased in, not jumped to.
  body.SetVelocity({});
  // Half a second for the zero velocity to reach b and the copy to come to rest, so that the step
  // aside is the only movement left.
  net.Step(25);
  Vector3 from = copy.Position();
  ball->GetTransform().SetPosition(ball->GetTransform().Position() + Vector3{0, 0, 2});
  // Stops at the first frame in which the copy has moved along z. Being still below 1.5 of the 2
  // units then shows a gradual start; a fixed number of frames could miss it.
  ASSERT_TRUE(net.RunUntil([&] { return copy.Position().z > 0.01f; }, 20));
  EXPECT_LT(copy.Position().z, 1.5f);
  net.Step(40);
  EXPECT_LT(Vector3::Distance(copy.Position(), ball->GetTransform().Position()), 0.01f);
  EXPECT_LT(Vector3::Distance(View(b, 1001)->GetComponent<RigidBody>()->Velocity(), {}), 1e-3f);
  // The step was along z alone, so easing must leave x where it was.
  EXPECT_NEAR(copy.Position().x, from.x, 0.01f);
}

TEST_F(TwoPlayers, DestroyIsTheOwnersOrTheMastersAndReachesEveryone) {
  CreateCar(b);
  ASSERT_TRUE(Arrived(a, 2001));
  CreateCar(a);
  ASSERT_TRUE(Arrived(b, 1001));
  // B is neither the owner of A's car nor the master.
  EXPECT_FALSE(On(b, [&] { return Net(b).Destroy(View(b, 1001)->Object()); }));
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Warning, "Only the owner or the master"));
  // The master may destroy B's car.
  EXPECT_TRUE(On(a, [&] { return Net(a).Destroy(View(a, 2001)->Object()); }));
  net.Step(3);
  EXPECT_EQ(View(a, 2001), nullptr);
  EXPECT_EQ(View(b, 2001), nullptr);
  // A's car is still there on b, so the refused Destroy did not remove it locally either.
  EXPECT_NE(View(b, 1001), nullptr);
  EXPECT_EQ(net.FindRoom("Room_Test")->ObjectCount(), 1u);
  // What is left is the creation of a's car. Destroying b's car took its creation out of the
  // cache, so a later joiner is not sent an object that no longer exists.
  EXPECT_EQ(net.FindRoom("Room_Test")->Cache().Entries().size(), 1u);
}

TEST_F(TwoPlayers, ALeaversObjectsGoOnEveryDeviceAndFromTheCache) {
  CreateCar(b);
  // The buffered call is kept in the room's cache next to the creation, so the leave has to clear
  // two kinds of entry. A call left behind would be replayed to joiners for a view they do not
  // have.
  On(b, [&] { View(b, 2001)->Call("Hit", RemoteTarget::AllBuffered, 1); });
  ASSERT_TRUE(Arrived(a, 2001));
  On(b, [&] { Net(b).Client().LeaveRoom(); });
  net.Step(4);
  EXPECT_EQ(View(a, 2001), nullptr);
  EXPECT_EQ(View(b, 2001), nullptr);
  EXPECT_FALSE(Net(b).Client().InRoom());
  EXPECT_EQ(net.FindRoom("Room_Test")->Cache().Entries().size(), 0u);
  // The scene's own views stay.
  EXPECT_NE(View(b, 5), nullptr);
}

TEST_F(NetWorld, ReportsReachTheEnabledTargetsInTheOrderTheyWereEnabled) {
  Device& a = AddPlayer("a");
  On(a, [&] {
    // Objects::Create takes no device and works on the current one, hence the surrounding On.
    for (const char* name : {"First", "Second", "Third"}) Objects::Create(name).AddComponent<ReportProbe>();
    Harness::FindObject(a, "Second")->GetComponent<ReportProbe>()->SetEnabled(false);
  });
  net.Step();
  Journal(a).clear();
  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Solo"));
  // Each report goes to all enabled targets before the next one starts, so the lines are grouped
  // by report and not by object. Second is disabled and appears in neither group.
  EXPECT_EQ(Journal(a), (std::vector<std::string>{"First master ready", "Third master ready", "First joined",
                                                  "Third joined"}));
}

TEST_F(TwoPlayers, RaisedEventsReachTheEnabledListenersWithTheStampedSender) {
  On(b, [&] {
    Objects::Create("Ear").AddComponent<EventProbe>();
    Objects::Create("Deaf").AddComponent<EventProbe>().SetEnabled(false);
  });
  On(a, [&] { Net(a).Client().SendEvent(7, Value("hi"), EventReceivers::Others, true); });
  net.Step(3);
  // The exact list also shows that the event arrived once.
  EXPECT_EQ(JournalOf(b, "Ear"), (std::vector<std::string>{"event 7 hi from 1"}));
  EXPECT_TRUE(JournalOf(b, "Deaf").empty());
}

}  // namespace
}  // namespace redline::testing
