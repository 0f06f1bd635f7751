/*
 * Drives a room server through its protocol and compares what scripted clients receive with the
 * room, session and counters the server holds. The usual path is to send, step so that the server
 * answers, then take the answers from the inbox with Expect or look at their order with Kinds. A
 * room's first member is actor 1 and its master, and view ids follow the actor, such as 2001 for
 * actor 2, so the order in which a test makes its members matters. Derived fixtures change the
 * server's options, and the last test wraps the transport to make sending fail.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "RoomServerFixture.h"

namespace redline {
namespace {

TEST_F(RoomServerTest, CreatorIsMasterAndActorNumbersAreNeverReused) {
  ScriptedClient& a = Connect("ann");
  a.Send(msg::JoinOrCreateRoom{"Room_Race", Max(4), {}});
  Step();
  msg::RoomJoined created = a.Expect<msg::RoomJoined>();
  EXPECT_TRUE(created.created);
  EXPECT_EQ(created.room.localActor, 1);
  EXPECT_EQ(created.room.masterActor, 1);

  ScriptedClient& b = Member("Room_Race");
  ScriptedClient& c = Member("Room_Race");
  // a came in through Connect and its inbox was not cleared, so the first PlayerJoined still in it
  // is b's; c's comes after it.
  EXPECT_EQ(a.Expect<msg::PlayerJoined>().player.actor, 2);
  ClearAll();
  b.Send(msg::LeaveRoom{});
  Step();
  b.Expect<msg::RoomLeft>();
  // The next joiner gets 4, not the 2 that was freed; the snapshot lists players by actor.
  ScriptedClient& d = Connect("dan");
  d.Send(msg::JoinRoom{"Room_Race", {}});
  Step();
  msg::RoomJoined joined = d.Expect<msg::RoomJoined>();
  EXPECT_FALSE(joined.created);
  EXPECT_EQ(joined.room.localActor, 4);
  std::vector<int32_t> actors;
  for (const PlayerInfo& player : joined.room.players) actors.push_back(player.actor);
  EXPECT_EQ(actors, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(joined.room.players.front().nickname, "ann");
  EXPECT_EQ(joined.room.masterActor, 1);
  (void)c;
}

TEST_F(RoomServerTest, LowestRemainingActorTakesOverBeforeTheLeaveIsReported) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  ScriptedClient& c = Member("R");
  ClearAll();
  a.Send(msg::LeaveRoom{});
  Step();
  // The leave itself names the new master, so a client updates both before reporting.
  msg::PlayerLeft left = c.Expect<msg::PlayerLeft>();
  EXPECT_EQ(left.actor, 1);
  EXPECT_EQ(left.masterActor, 2);
  EXPECT_EQ(FindRoom("R")->Master(), 2);
  b.Send(msg::LeaveRoom{});
  Step();
  EXPECT_EQ(c.Expect<msg::PlayerLeft>().masterActor, 3);
}

TEST_F(RoomServerTest, EmptyRoomIsRemovedAtOnceAndItsNameIsFreeAgain) {
  ScriptedClient& a = Member("Room_Arena", Max(2));
  EXPECT_EQ(server.Counters().rooms, 1u);
  a.Send(msg::LeaveRoom{});
  Step();
  EXPECT_EQ(a.Kinds(), (Kinds{MessageKind::RoomLeft}));
  EXPECT_EQ(FindRoom("Room_Arena"), nullptr);
  EXPECT_EQ(server.Counters().rooms, 0u);
  a.Clear();
  // The leaver keeps its session, and the same client can create the room anew. CreateRoom would
  // fail with NameTaken if the old room were still there.
  a.Send(msg::CreateRoom{"Room_Arena", {}, {}});
  Step();
  EXPECT_TRUE(a.Expect<msg::RoomJoined>().created);
}

TEST_F(RoomServerTest, JoinAndCreateFailures) {
  // Set in order: player limit, open, visible, properties and the keys listed in the lobby. This
  // room has space for three more but is not open, so its refusals come from the flag alone.
  RoomSettings closed{4, false, true, {}, {}};
  Member("Closed", closed);
  Member("Full", Max(1));
  ScriptedClient& inRoom = Member("Busy");
  // A limit of 0 means no limit: five members get in.
  for (int i = 0; i < 5; ++i) Member("Unlimited", Max(0));
  EXPECT_EQ(FindRoom("Unlimited")->PlayerCount(), 5u);

  struct Case {
    const char* name;
    Message request;
    FailureCode code;
  };
  std::vector<Case> cases = {
      {"join unknown", msg::JoinRoom{"Nowhere", {}}, FailureCode::RoomNotFound},
      {"join closed", msg::JoinRoom{"Closed", {}}, FailureCode::RoomClosed},
      {"join full", msg::JoinRoom{"Full", {}}, FailureCode::RoomFull},
      {"join-or-create closed", msg::JoinOrCreateRoom{"Closed", {}, {}}, FailureCode::RoomClosed},
      {"join-or-create full", msg::JoinOrCreateRoom{"Full", {}, {}}, FailureCode::RoomFull},
      {"create taken", msg::CreateRoom{"Full", {}, {}}, FailureCode::NameTaken},
      {"create bad name", msg::CreateRoom{"tab\there", {}, {}}, FailureCode::InvalidArguments},
      {"join-or-create empty name", msg::JoinOrCreateRoom{"", {}, {}}, FailureCode::InvalidArguments},
      {"random, nothing open", msg::JoinRandomRoom{{{"mode", Value("none")}}, 0, {}}, FailureCode::NoMatch},
  };
  // One client serves for the whole table, as each request fails and leaves it outside a room. Had
  // one succeeded, the requests after it would be refused with NotAllowedInState instead of their
  // own code.
  ScriptedClient& client = Connect();
  for (const Case& c : cases) {
    client.Send(c.request);
    Step();
    msg::OperationFailed failed = client.Expect<msg::OperationFailed>();
    EXPECT_EQ(failed.code, c.code) << c.name;
    EXPECT_EQ(failed.operation, KindOf(c.request)) << c.name;
    EXPECT_FALSE(failed.message.empty()) << c.name;
  }
  // A closed or full room is never made twice.
  EXPECT_EQ(FindRoom("Closed")->PlayerCount(), 1u);
  EXPECT_EQ(FindRoom("Full")->PlayerCount(), 1u);
  inRoom.Send(msg::JoinRoom{"Unlimited", {}});
  Step();
  EXPECT_EQ(inRoom.Expect<msg::OperationFailed>().code, FailureCode::NotAllowedInState);
}

TEST_F(RoomServerTest, CreateWithoutANameGetsAUniqueOne) {
  ScriptedClient& a = Connect();
  ScriptedClient& b = Connect();
  // Both creations are handled at the same server time, so a name made from the time alone would
  // clash.
  a.Send(msg::CreateRoom{"", {}, {}});
  b.Send(msg::CreateRoom{"", {}, {}});
  Step();
  std::string first = a.Expect<msg::RoomJoined>().room.name;
  std::string second = b.Expect<msg::RoomJoined>().room.name;
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
}

TEST_F(RoomServerTest, RandomJoinMatchesOnlyLobbyListedPropertiesOfOpenVisibleRoomsWithSpace) {
  // A room can carry the mode without listing it: with listed false, the property is set but its
  // key is not in lobbyProperties, so a random join cannot match on it.
  auto options = [](uint8_t max, const char* mode, bool listed, bool open = true, bool visible = true) {
    RoomSettings o{max, open, visible, {{"mode", Value(mode)}}, {}};
    if (listed) o.lobbyProperties = {"mode"};
    return o;
  };
  // Six members here and one client per case below, ten in number, make exactly the sixteen links
  // the fixture's server accepts. A further case needs a higher maxClients or a shared client, or
  // it would be turned away with ServerFull.
  Member("A", options(4, "Mode1", true));
  Member("B", options(8, "Mode2", true));
  Member("Unlisted", options(4, "Mode3", false));
  Member("Closed", options(4, "Mode4", true, false));
  Member("Hidden", options(4, "Mode5", true, true, false));
  Member("Full", options(1, "Mode6", true));

  struct Case {
    ValueMap filter;
    uint8_t expectedMax;
    const char* room;  // nullptr: no match
  };
  // An expectedMax of 0 accepts a room of whatever size; another number has to equal the room's
  // limit. Mode1 is found with 4, the limit of room A, and not with 8, although A would have
  // space.
  std::vector<Case> cases = {
      {{}, 0, "A"},  // the oldest candidate
      {{{"mode", Value("Mode2")}}, 0, "B"},
      {{{"mode", Value("Mode1")}}, 4, "A"},
      {{{"mode", Value("Mode1")}}, 8, nullptr},
      {{{"mode", Value(int32_t{1})}}, 0, nullptr},  // typed comparison
      {{{"mode", Value("Mode3")}}, 0, nullptr},     // not lobby-listed
      {{{"mode", Value("Mode4")}}, 0, nullptr},     // closed
      {{{"mode", Value("Mode5")}}, 0, nullptr},     // invisible
      {{{"mode", Value("Mode6")}}, 0, nullptr},     // full
      {{{"other", Value("x")}}, 0, nullptr},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ScriptedClient& client = Connect();
    client.Send(msg::JoinRandomRoom{cases[i].filter, cases[i].expectedMax, {}});
    Step();
    if (cases[i].room == nullptr) {
      EXPECT_EQ(client.Expect<msg::OperationFailed>().code, FailureCode::NoMatch) << "case " << i;
    } else {
      EXPECT_EQ(client.Expect<msg::RoomJoined>().room.name, cases[i].room) << "case " << i;
      client.Send(msg::LeaveRoom{});
      Step();
    }
  }
}

TEST_F(RoomServerTest, LateJoinerGetsCreationsAndBufferedCallsInTheirOriginalOrder) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "PowerCar", {1, 0, 0}, {}, 0, Value()});
  a.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, {Value(int32_t{1})}});
  // Stepping here settles the order between the two senders: a's creation and call are in the
  // cache before b's messages arrive.
  Step();
  b.Send(msg::CreateObject{0, {2001, 2002}, "PowerCar", {2, 0, 0}, {}, 0, Value()});
  b.Send(msg::RemoteCall{0, 1001, "TakeDamage", RemoteTarget::AllBuffered, {Value(int32_t{10})}});
  b.Send(msg::RemoteCall{0, 7, "StartIntroCamera", RemoteTarget::OthersBuffered, {}});
  // All without buffering reaches those present and is not kept, so this call must be missing from
  // what c is sent.
  b.Send(msg::RemoteCall{0, 2001, "RPC_DoBlast", RemoteTarget::All, {Value(NetVector3{})}});
  Step();

  ScriptedClient& c = Connect();
  c.Send(msg::JoinRoom{"R", {}});
  Step();
  // RoomJoined comes first, so c knows the room and its players before it hears of their objects.
  // The five messages after it are the cached ones, with b's car between the two calls to a's.
  EXPECT_EQ(c.Kinds(), (Kinds{MessageKind::RoomJoined, MessageKind::CreateObject, MessageKind::RemoteCall,
                              MessageKind::CreateObject, MessageKind::RemoteCall, MessageKind::RemoteCall}));
  c.Expect<msg::RoomJoined>();
  EXPECT_EQ(c.Expect<msg::CreateObject>().owner, 1);
  EXPECT_EQ(c.Expect<msg::RemoteCall>().method, "SetPlayerId");
  msg::CreateObject second = c.Expect<msg::CreateObject>();
  EXPECT_EQ(second.owner, 2);
  EXPECT_EQ(second.viewIds, (std::vector<int32_t>{2001, 2002}));
  msg::RemoteCall damage = c.Expect<msg::RemoteCall>();
  EXPECT_EQ(damage.method, "TakeDamage");
  EXPECT_EQ(damage.sender, 2);
  EXPECT_EQ(c.Expect<msg::RemoteCall>().method, "StartIntroCamera");
}

TEST_F(RoomServerTest, LeaversObjectsAreDestroyedOnTheOthersAndDroppedFromTheCache) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  b.Send(msg::CreateObject{0, {2001}, "Car", {}, {}, 0, Value()});
  Step();
  // The two calls cover both ways a cached call can go with a leaver: this one is a's own but aims
  // at b's car, the next is b's own but aims at a car that stays.
  a.Send(msg::RemoteCall{0, 2001, "TakeDamage", RemoteTarget::AllBuffered, {Value(int32_t{5})}});
  b.Send(msg::RemoteCall{0, 1001, "TakeDamage", RemoteTarget::AllBuffered, {Value(int32_t{5})}});
  Step();
  a.Clear();
  b.Send(msg::LeaveRoom{});
  Step();
  EXPECT_EQ(a.Kinds(), (Kinds{MessageKind::DestroyObject, MessageKind::PlayerLeft}));
  EXPECT_EQ(a.Expect<msg::DestroyObject>().viewId, 2001);
  // Only a's own creation is left: b's creation, b's call and the call to b's car are gone.
  ASSERT_EQ(FindRoom("R")->Cache().Entries().size(), 1u);
  EXPECT_EQ(FindRoom("R")->ObjectCount(), 1u);
  ScriptedClient& c = Connect();
  c.Send(msg::JoinRoom{"R", {}});
  Step();
  EXPECT_EQ(c.Kinds(), (Kinds{MessageKind::RoomJoined, MessageKind::CreateObject}));
}

TEST_F(RoomServerTest, LostConnectionLeavesTheRoomLikeALeave) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Clear();
  // Cutting the link sends no LeaveRoom, so the server has to notice the loss by itself.
  network.Sever(b.link);
  Step();
  EXPECT_EQ(a.Expect<msg::PlayerLeft>().actor, 2);
  EXPECT_EQ(server.Counters().players, 1u);
}

TEST_F(RoomServerTest, MastersSceneLoadIsPublishedAndClearsTheCache) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  Step();
  b.Clear();
  // b is a member but not the master. The refusal also must not raise the load counter, which is
  // why the master's load below is still number 1.
  b.Send(msg::LoadScene{0, "Football", 0});
  Step();
  EXPECT_EQ(b.Expect<msg::OperationFailed>().code, FailureCode::NotPermitted);
  a.Send(msg::LoadScene{0, "Race", 0});
  // Sent right behind the load in the same frame. Messages of one client are handled in order, so
  // the call counts as part of the new scene and survives the clearing.
  a.Send(msg::RemoteCall{0, 3, "SetRacer", RemoteTarget::AllBuffered, {Value(int32_t{2})}});
  Step();
  msg::LoadScene load = b.Expect<msg::LoadScene>();
  EXPECT_EQ(load.scene, "Race");
  EXPECT_EQ(load.sender, 1);
  EXPECT_EQ(load.loadCounter, 1u);
  // Only what the new scene's master sent after the load is replayed.
  ScriptedClient& c = Connect();
  c.Send(msg::JoinRoom{"R", {}});
  Step();
  msg::RoomJoined joined = c.Expect<msg::RoomJoined>();
  EXPECT_EQ(joined.room.scene, "Race");
  // The snapshot carries the scene and its load counter, so the joiner can load the scene and
  // stamp its own creations with the current number.
  EXPECT_EQ(joined.room.sceneLoad, 1u);
  EXPECT_EQ(c.Expect<msg::RemoteCall>().method, "SetRacer");
  EXPECT_TRUE(c.Kinds().empty());
}

TEST_F(RoomServerTest, TrustRules) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  b.Send(msg::CreateObject{0, {2001}, "Car", {}, {}, 0, Value()});
  Step();
  ClearAll();

  struct Case {
    const char* name;
    Message request;
    FailureCode code;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // b is actor 2, an ordinary member, and sends these requests. Its own view ids start at 2001, so
  // 1002 is refused for its range, 2001 because b's car has it, and 2005 is free so that the pose
  // alone can be at fault. View 4 lies below the players' ranges and stands for a scene object.
  std::vector<Case> refusals = {
      {"close the room", msg::RoomProperties{0, {}, false, std::nullopt}, FailureCode::NotPermitted},
      {"hide the room", msg::RoomProperties{0, {}, std::nullopt, false}, FailureCode::NotPermitted},
      {"another's properties", msg::PlayerProperties{1, {{"Finished", Value(true)}}}, FailureCode::NotPermitted},
      {"view in another's range", msg::CreateObject{0, {1002}, "Car", {}, {}, 0, Value()},
       FailureCode::InvalidArguments},
      {"view in use", msg::CreateObject{0, {2001}, "Car", {}, {}, 0, Value()}, FailureCode::InvalidArguments},
      {"non-finite pose", msg::CreateObject{0, {2005}, "Car", {nan, 0, 0}, {}, 0, Value()},
       FailureCode::InvalidArguments},
      {"destroy another's object", msg::DestroyObject{0, 1001}, FailureCode::NotPermitted},
      {"destroy a scene object", msg::DestroyObject{0, 4}, FailureCode::NotPermitted},
      {"non-finite argument", msg::RemoteCall{0, 1001, "RPC_Respawn", RemoteTarget::All, {Value(NetVector3{nan, 0, 0})}},
       FailureCode::InvalidArguments},
  };
  for (const Case& c : refusals) {
    b.Send(c.request);
    Step();
    msg::OperationFailed failed = b.Expect<msg::OperationFailed>();
    EXPECT_EQ(failed.code, c.code) << c.name;
  }
  EXPECT_TRUE(a.Kinds().empty()) << "a refused request reached another member";
  EXPECT_TRUE(FindRoom("R")->Options().open);

  // A forged sender is overwritten with the true one.
  b.Send(msg::RemoteCall{1, 1001, "TakeDamage", RemoteTarget::Others, {Value(int32_t{3})}});
  b.Send(msg::Event{1, 1, Value("hi"), EventReceivers::Others, true});
  Step();
  EXPECT_EQ(a.Expect<msg::RemoteCall>().sender, 2);
  EXPECT_EQ(a.Expect<msg::Event>().sender, 2);

  // Streams only from the view's owner; scene views stream from the master.
  uint64_t refusedBefore = server.Counters().refused;
  // Four streams are sent and two refused: b owns neither view 1001 nor the scene's view 5. b's
  // stream of its own 2001 reaches a, and a's stream of 5 reaches b.
  b.Send(msg::Stream{0, 1001, 1, {Value(int32_t{100})}}, Channel::Unreliable);
  b.Send(msg::Stream{0, 5, 1, {Value(int32_t{100})}}, Channel::Unreliable);
  b.Send(msg::Stream{0, 2001, 1, {Value(int32_t{90})}}, Channel::Unreliable);
  a.Send(msg::Stream{0, 5, 1, {Value(int32_t{1})}}, Channel::Unreliable);
  Step();
  EXPECT_EQ(server.Counters().refused, refusedBefore + 2);
  msg::Stream stream = a.Expect<msg::Stream>();
  EXPECT_EQ(stream.viewId, 2001);
  EXPECT_EQ(stream.sender, 2);
  EXPECT_EQ(b.Expect<msg::Stream>().viewId, 5);

  // The master may destroy anyone's object; the others hear of it.
  a.Send(msg::DestroyObject{0, 2001});
  Step();
  EXPECT_EQ(b.Expect<msg::DestroyObject>().viewId, 2001);
}

TEST_F(RoomServerTest, RoomAndPlayerPropertiesAreMergedRelayedAndKeptForJoiners) {
  ScriptedClient& a = Member("R", RoomSettings{4, true, true, {{"track", Value("Hills")}}, {"track"}});
  ScriptedClient& b = Member("R");
  ClearAll();
  b.Send(msg::PlayerProperties{0, {{"Finished", Value(true)}}});
  // An empty Value deletes its key, and keys not named are left alone. From {track} this makes
  // {round}.
  b.Send(msg::RoomProperties{0, {{"track", Value()}, {"round", Value(int32_t{2})}}, std::nullopt, std::nullopt});
  // The two optional flags are open and visible. A member other than the master may change the
  // properties, as b does, but not these.
  a.Send(msg::RoomProperties{0, {}, false, false});
  Step();
  msg::PlayerProperties player = a.Expect<msg::PlayerProperties>();
  EXPECT_EQ(player.actor, 2);
  EXPECT_EQ(a.Expect<msg::RoomProperties>().sender, 2);
  // b's own changes are not echoed back; a's flag change is relayed to b.
  EXPECT_EQ(b.Kinds(), (Kinds{MessageKind::RoomProperties}));
  b.Clear();
  a.Send(msg::Nickname{2, "\tAnn "});
  Step();
  msg::Nickname renamed = b.Expect<msg::Nickname>();
  EXPECT_EQ(renamed.actor, 1) << "the sender's own nickname, whatever actor it names";
  EXPECT_EQ(renamed.nickname, "Ann");
  const Room* room = FindRoom("R");
  EXPECT_FALSE(room->Options().open);
  EXPECT_FALSE(room->Options().visible);
  EXPECT_EQ(room->Options().properties, (ValueMap{{"round", Value(int32_t{2})}}));
  // Opened again, or c's join below would be refused with RoomClosed. The flag left as nullopt
  // stays as it was, so the room is still hidden, which does not stop a join by name.
  a.Send(msg::RoomProperties{0, {}, true, std::nullopt});
  Step();
  ScriptedClient& c = Connect();
  c.Send(msg::JoinRoom{"R", {{"team", Value(int32_t{1})}}});
  Step();
  msg::RoomJoined joined = c.Expect<msg::RoomJoined>();
  ASSERT_EQ(joined.room.players.size(), 3u);
  EXPECT_EQ(joined.room.players[0].nickname, "Ann");
  EXPECT_EQ(joined.room.players[1].properties, (ValueMap{{"Finished", Value(true)}}));
  EXPECT_EQ(joined.room.players[2].properties, (ValueMap{{"team", Value(int32_t{1})}}));
  // Properties belong to the membership: after a leave, a new join starts empty.
  b.Send(msg::LeaveRoom{});
  Step();
  b.Clear();
  b.Send(msg::JoinRoom{"R", {}});
  Step();
  // b comes back under a new and higher actor number and is therefore the last in the list.
  EXPECT_TRUE(b.Expect<msg::RoomJoined>().room.players.back().properties.empty());
}

// The room list pages the client has received so far, in order; other messages are left.
std::vector<msg::RoomList> Lists(ScriptedClient& client) {
  // Works on the inbox itself, so whatever has arrived has to be drained into it first. Taken
  // messages are removed, which makes the next call return just what came after this one.
  client.Drain();
  std::vector<msg::RoomList> lists;
  std::erase_if(client.inbox, [&](Message& message) {
    if (!std::holds_alternative<msg::RoomList>(message)) return false;
    lists.push_back(std::get<msg::RoomList>(std::move(message)));
    return true;
  });
  return lists;
}

// One update interval of the lobby, and a little more.
constexpr int UpdateFrames = 60;

TEST_F(RoomServerTest, LobbyClientsGetTheWholeListThenOnlyWhatChangedInWhatItShows) {
  ScriptedClient& lobby = Connect();
  lobby.Send(msg::JoinLobby{});
  Step();
  // The list comes even when there is nothing in it: the page with reset set and more unset tells
  // the client that it has the whole list.
  EXPECT_EQ(lobby.Kinds(), (Kinds{MessageKind::LobbyJoined, MessageKind::RoomList}));
  lobby.Expect<msg::LobbyJoined>();
  msg::RoomList first = lobby.Expect<msg::RoomList>();
  EXPECT_TRUE(first.reset && !first.more && first.rooms.empty());

  RoomSettings listed{10, true, true, {{"mode", Value("Mode1")}, {"secret", Value(int32_t{1})}}, {"mode"}};
  ScriptedClient& race = Member("Room_Race", listed);
  Member("Room_Hidden", RoomSettings{4, true, false, {}, {}});
  ScriptedClient& arena = Member("Room_Arena", Max(4));
  // Sixty frames are 0.6 s, longer than the half second between updates, so whatever is due has
  // been sent by the end of them.
  Step(UpdateFrames);
  // Everything that happened within one interval: one update, of the visible rooms only.
  std::vector<msg::RoomList> lists = Lists(lobby);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_FALSE(lists[0].reset);
  ASSERT_EQ(lists[0].rooms.size(), 2u);
  EXPECT_EQ(lists[0].rooms[0].name, "Room_Race");
  EXPECT_EQ(lists[0].rooms[0].playerCount, 1u);
  EXPECT_EQ(lists[0].rooms[0].properties, (ValueMap{{"mode", Value("Mode1")}})) << "only lobby-listed properties";
  EXPECT_EQ(lists[0].rooms[1].name, "Room_Arena");

  // A key no list shows changes nothing the lobby sees; a listed one sends that room alone.
  race.Send(msg::RoomProperties{0, {{"secret", Value(int32_t{2})}}, std::nullopt, std::nullopt});
  Step(UpdateFrames);
  EXPECT_TRUE(Lists(lobby).empty());
  // A change every frame for a second: a hundred changes, paced to an update an interval.
  for (int32_t round = 0; round < 100; ++round) {
    // The loop takes 1 s and the wait after it 0.6 s. Changes in between are merged, and what
    // matters is that the last update carries the final value, Mode99.
    race.Send(msg::RoomProperties{0, {{"mode", Value("Mode" + std::to_string(round))}}, std::nullopt, std::nullopt});
    Step();
  }
  Step(UpdateFrames);
  lists = Lists(lobby);
  ASSERT_GE(lists.size(), 2u);
  ASSERT_LE(lists.size(), 4u) << "1.6 s, one update per half second at most";
  ASSERT_EQ(lists.back().rooms.size(), 1u);
  EXPECT_EQ(lists.back().rooms[0].properties.at("mode"), Value("Mode99"));

  // A room that goes away, or is hidden, is reported removed once.
  arena.Send(msg::LeaveRoom{});
  race.Send(msg::RoomProperties{0, {}, std::nullopt, false});
  Step(UpdateFrames);
  lists = Lists(lobby);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rooms.size(), 2u);
  EXPECT_TRUE(lists[0].rooms[0].removed && lists[0].rooms[1].removed);

  // Asking again gives the whole list again, from the start, at the client's own pace.
  race.Send(msg::RoomProperties{0, {}, std::nullopt, true});
  Step(UpdateFrames);
  Lists(lobby);
  for (int i = 0; i < 20; ++i) lobby.Send(msg::JoinLobby{});
  Step(UpdateFrames);
  lists = Lists(lobby);
  ASSERT_EQ(lists.size(), 1u) << "twenty asks, one list";
  EXPECT_TRUE(lists[0].reset);
  ASSERT_EQ(lists[0].rooms.size(), 1u);
  EXPECT_EQ(lists[0].rooms[0].name, "Room_Race");
}

TEST_F(RoomServerTest, RoomsThatChangedWhileTheLobbyWasEmptyAreListedAndRemovedRightly) {
  ScriptedClient& early = Member("Room_Early");
  ScriptedClient& gone = Member("Room_Gone");
  // This room comes and goes before a lobby client exists, so the list must neither contain it nor
  // report it removed.
  gone.Send(msg::LeaveRoom{});
  Step();
  ScriptedClient& lobby = Connect();
  lobby.Send(msg::JoinLobby{});
  Step();
  lobby.Expect<msg::LobbyJoined>();
  msg::RoomList list = lobby.Expect<msg::RoomList>();
  ASSERT_EQ(list.rooms.size(), 1u);
  EXPECT_EQ(list.rooms[0].name, "Room_Early");
  // The room the newcomer was shown is reported removed when it goes.
  early.Send(msg::LeaveRoom{});
  Step(UpdateFrames);
  list = lobby.Expect<msg::RoomList>();
  ASSERT_EQ(list.rooms.size(), 1u);
  EXPECT_EQ(list.rooms[0].name, "Room_Early");
  EXPECT_TRUE(list.rooms[0].removed);
}

TEST_F(RoomServerTest, NamespacesKeepVersionsAndRegionsApart) {
  Member("Room_Race");
  struct Case {
    const char* region;
    const char* version;
    bool meets;
  };
  // Each client that gets in leaves again, so the room is back to one member and the count is 2
  // for both matches. The region auto leads to eu here, while another region or version leads to a
  // namespace without this room.
  for (Case c : {Case{"eu", "1.0", true}, Case{"auto", "1.0", true}, Case{"us", "1.0", false},
                 Case{"eu", "1.1", false}}) {
    ScriptedClient& client = Connect("", c.region, c.version);
    client.Send(msg::JoinRoom{"Room_Race", {}});
    Step();
    if (c.meets) {
      EXPECT_EQ(client.Expect<msg::RoomJoined>().room.players.size(), 2u) << c.region << " " << c.version;
      client.Send(msg::LeaveRoom{});
      Step();
    } else {
      EXPECT_EQ(client.Expect<msg::OperationFailed>().code, FailureCode::RoomNotFound) << c.region << " " << c.version;
    }
  }
  ScriptedClient& us = Connect("", "us");
  us.Send(msg::CreateRoom{"Room_Race", {}, {}});
  Step();
  EXPECT_TRUE(us.Expect<msg::RoomJoined>().created) << "the same name in another region is another room";
}

TEST_F(RoomServerTest, HelloIsCheckedAndTheRegionReported) {
  ScriptedClient& automatic = Open();
  // The control character and the spaces around the name are stripped, as the session shows. The
  // hex escape ends at the space after it; followed directly by a hex digit it would take that in.
  automatic.Send(msg::Hello{"redline", "1.0", "auto", "  ann\x01  "});
  Step();
  EXPECT_EQ(automatic.Expect<msg::Welcome>().region, "eu");
  EXPECT_EQ(server.FindSession(automatic.link)->nickname, "ann");

  ScriptedClient& badRegion = Open();
  badRegion.Send(msg::Hello{"redline", "1.0", "mars", ""});
  Step();
  EXPECT_EQ(badRegion.Expect<msg::Disconnect>().cause, DisconnectCause::InvalidRegion);
  EXPECT_TRUE(badRegion.disconnected);

  ScriptedClient& oldClient = Open();
  std::vector<uint8_t> hello = MessageCodec::Encode(msg::Hello{"redline", "1.0", "eu", ""});
  // The hello is encoded properly and then its first byte alone is changed, so the cause has to
  // come from that byte and not from the fields after it.
  hello[0] = 0;
  oldClient.SendRaw(hello);
  Step();
  EXPECT_EQ(oldClient.Expect<msg::Disconnect>().cause, DisconnectCause::VersionMismatch);

  // Nothing but a hello is heard before the hello.
  ScriptedClient& early = Open();
  early.Send(msg::JoinLobby{});
  Step();
  EXPECT_TRUE(early.Kinds().empty());
}

TEST_F(RoomServerTest, ServerFullTurnsTheNextClientAway) {
  for (size_t i = 0; i < Options().maxClients; ++i) Connect();
  ScriptedClient& extra = Open();
  Step();
  EXPECT_EQ(extra.Expect<msg::Disconnect>().cause, DisconnectCause::ServerFull);
  EXPECT_TRUE(extra.disconnected);
}

TEST_F(RoomServerTest, EventsReachTheirReceiversAndFloodsAreCut) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  ScriptedClient& c = Member("R");
  ClearAll();
  // Seen from a, the master, all three events arrive. b gets back just the one sent to All, and c
  // misses the one for the master, hence two.
  b.Send(msg::Event{0, 1, Value("others"), EventReceivers::Others, true});
  b.Send(msg::Event{0, 2, Value("all"), EventReceivers::All, true});
  b.Send(msg::Event{0, 3, Value("master"), EventReceivers::Master, false}, Channel::Unreliable);
  Step();
  EXPECT_EQ(a.Kinds(), (Kinds{MessageKind::Event, MessageKind::Event, MessageKind::Event}));
  EXPECT_EQ(b.Expect<msg::Event>().code, 2) << "All echoes to the sender";
  EXPECT_TRUE(b.Kinds().empty());
  EXPECT_EQ(c.Kinds(), (Kinds{MessageKind::Event, MessageKind::Event}));
  Step(20);  // the three events above are refilled
  ClearAll();

  // The hundred events go into one frame, so refilling during the flood cannot add to the burst,
  // and the count has to match it exactly. That needs a full allowance at the start, which the
  // wait above provides.
  for (int i = 0; i < 100; ++i) b.Send(msg::Event{0, 9, Value("spam"), EventReceivers::Others, true});
  Step();
  size_t delivered = a.Kinds().size();
  EXPECT_EQ(delivered, static_cast<size_t>(Options().eventBurst));
  // The limit refills with time.
  a.Clear();
  Step(10);
  b.Send(msg::Event{0, 9, Value("later"), EventReceivers::Others, true});
  Step();
  EXPECT_EQ(a.Kinds().size(), 1u);
}

TEST_F(RoomServerTest, MalformedPacketsAreDroppedAndCountedAndTheClientIsStillServed) {
  ScriptedClient& a = Member("R");
  // The packets run from an empty one to one a single byte over the limit. Each has to be dropped
  // and counted by itself without ending the session.
  std::vector<std::vector<uint8_t>> garbage = {
      {}, {1}, {1, 99}, {1, static_cast<uint8_t>(MessageKind::JoinRoom), 0xFF},
      std::vector<uint8_t>(Options().maxReliableBytes + 1, 1),
  };
  for (const auto& packet : garbage) a.SendRaw(packet);
  // A server-only kind from a client, and a room operation on the unreliable channel.
  a.Send(msg::Welcome{"eu", 0});
  a.Send(msg::LeaveRoom{}, Channel::Unreliable);
  Step();
  // Five raw packets and the two messages after them make 7.
  EXPECT_EQ(server.Counters().malformedDropped, garbage.size() + 2);
  EXPECT_TRUE(a.Kinds().empty());
  a.Send(msg::Ping{1.25}, Channel::Unreliable);
  Step();
  msg::Pong pong = a.Expect<msg::Pong>();
  EXPECT_EQ(pong.clientTime, 1.25);
  EXPECT_NEAR(pong.serverTime, server.Now(), 1e-9);
}

TEST_F(RoomServerTest, CountersFollowTheTraffic) {
  ScriptedClient& a = Member("R");
  Member("R");
  ServerCounters counters = server.Counters();
  EXPECT_EQ(counters.rooms, 1u);
  EXPECT_EQ(counters.players, 2u);
  // Two hellos and two joins in; two welcomes, two joined and one player-joined out.
  EXPECT_EQ(counters.messagesIn, 4u);
  EXPECT_EQ(counters.messagesOut, 5u);
  a.Send(msg::Event{0, 1, Value(), EventReceivers::All, true});
  Step();
  EXPECT_EQ(server.Counters().messagesIn, 5u);
  // One event in, two out: All includes the sender, so 5 becomes 7.
  EXPECT_EQ(server.Counters().messagesOut, 7u);
}

class BoundedRoomServerTest : public RoomServerTest {
 protected:
  BoundedRoomServerTest() : RoomServerTest(Small()) {}

  static ServerOptions Small() {
    ServerOptions options = Options();
    options.maxProperties = 2;
    options.maxCacheEntries = 2;
    return options;
  }
};

TEST_F(BoundedRoomServerTest, WhatAClientCanMakeTheServerKeepIsBounded) {
  ScriptedClient& a = Member("R", RoomSettings{0, true, true, {{"a", Value(1.0f)}}, {}});
  ValueMap three{{"x", Value(1.0f)}, {"y", Value(2.0f)}, {"z", Value(3.0f)}};
  ScriptedClient& b = Connect();
  b.Send(msg::JoinRoom{"R", three});
  Step();
  EXPECT_EQ(b.Expect<msg::OperationFailed>().code, FailureCode::InvalidArguments);

  // One key is there already, so two more would make three. The change is refused as a whole:
  // neither b nor c is kept, and the room still has one property at the end.
  a.Send(msg::RoomProperties{0, {{"b", Value(2.0f)}, {"c", Value(3.0f)}}, std::nullopt, std::nullopt});
  // Removing one key while adding another stays within the bound.
  a.Send(msg::PlayerProperties{0, {{"x", Value(1.0f)}, {"y", Value(2.0f)}}});
  // The bound applies to the result of the merge: x and y become y and z, still two. The w sent
  // next would be the third and is refused.
  a.Send(msg::PlayerProperties{0, {{"x", Value()}, {"z", Value(3.0f)}}});
  a.Send(msg::PlayerProperties{0, {{"w", Value(4.0f)}}});
  Step();
  EXPECT_EQ(a.Expect<msg::OperationFailed>().operation, MessageKind::RoomProperties);
  EXPECT_EQ(a.Expect<msg::OperationFailed>().operation, MessageKind::PlayerProperties);
  EXPECT_TRUE(a.Kinds().empty());
  EXPECT_EQ(FindRoom("R")->Options().properties.size(), 1u);

  // Creations and buffered calls share the bound. The first creation and the first call fill it,
  // so the second call and the second creation are each answered with a failure.
  a.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  a.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, {}});
  a.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, {}});
  a.Send(msg::CreateObject{0, {1002}, "Car", {}, {}, 0, Value()});
  Step();
  EXPECT_EQ(a.Kinds(), (Kinds{MessageKind::OperationFailed, MessageKind::OperationFailed}));
  EXPECT_EQ(FindRoom("R")->Cache().Entries().size(), 2u);
}


// ---- what a hostile member can make the server build, keep and relay ----

ValueArray Nulls(size_t count) { return ValueArray(count, Value()); }
Value Text(size_t bytes) { return Value(std::string(bytes, 't')); }

TEST_F(RoomServerTest, PropertiesAreBoundedInBytesAndMemorySoEverySnapshotAndListDecodes) {
  ScriptedClient& lobby = Connect();
  lobby.Send(msg::JoinLobby{});
  ScriptedClient& master = Member("R", RoomSettings{0, true, true, {}, {"l1", "l2", "l3", "l4", "l5"}});
  ScriptedClient& member = Member("R");
  struct Case {
    const char* name;
    ScriptedClient& sender;
    Message change;
  };
  // Each within the 32 KiB a packet may carry, but together (or decoded) past what every
  // joiner's snapshot, every list entry or the server's memory should hold.
  const Case refused[] = {
      {"a listed property of 16,000 bytes", master, msg::RoomProperties{0, {{"l1", Text(16000)}}, {}, {}}},
      {"room properties past 8 KiB", member, msg::RoomProperties{0, {{"a", Text(5000)}, {"b", Text(5000)}}, {}, {}}},
      {"a room property of 4,000 nulls (4 KB sent, 200 KB decoded)", member,
       msg::RoomProperties{0, {{"nulls", Value(Nulls(4000))}}, {}, {}}},
      {"player properties past 2 KiB", member, msg::PlayerProperties{0, {{"p", Text(3000)}}}},
      {"player properties of 1,000 nulls", member, msg::PlayerProperties{0, {{"p", Value(Nulls(1000))}}}},
  };
  for (const Case& c : refused) {
    c.sender.Clear();
    c.sender.Send(c.change);
    Step();
    EXPECT_EQ(c.sender.Expect<msg::OperationFailed>().code, FailureCode::InvalidArguments) << c.name;
  }
  // Five listed properties of up to 200 bytes each fit, and the lists carry them.
  for (int i = 1; i <= 5; ++i) {
    master.Send(msg::RoomProperties{0, {{"l" + std::to_string(i), Text(150)}}, {}, {}});
  }
  member.Send(msg::PlayerProperties{0, {{"p", Text(1900)}}});
  Step(UpdateFrames);
  std::vector<msg::RoomList> lists = Lists(lobby);
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.back().rooms.at(0).properties.size(), 5u);

  // Joiners carrying big player properties fill the room's share of every snapshot: the room is
  // full before any snapshot would be too big to read, and every joiner gets in or an answer.
  size_t joined = 2;
  for (int i = 0; i < 30; ++i) {
    ScriptedClient& joiner = Connect();
    joiner.Send(msg::JoinRoom{"R", {{"p", Text(1900)}}});
    Step();
    std::vector<MessageKind> kinds = joiner.Kinds();
    ASSERT_FALSE(kinds.empty());
    if (kinds.front() == MessageKind::OperationFailed) {
      EXPECT_EQ(joiner.Expect<msg::OperationFailed>().code, FailureCode::RoomFull);
      break;
    }
    EXPECT_EQ(joiner.Expect<msg::RoomJoined>().room.players.size(), ++joined);
    // Sixteen is the server's maxClients. A further Connect would be turned away for that reason,
    // so the loop ends here if the room has not filled up before.
    if (clients.size() >= 16) break;
  }
  EXPECT_LE(FindRoom("R")->PlayerBytes(), ServerOptions{}.maxRoomPlayerBytes);
}

class LargeLobbyTest : public RoomServerTest {
 protected:
  LargeLobbyTest() : RoomServerTest(Many()) {}
  static ServerOptions Many() {
    ServerOptions options = Options();
    // Room for 3,600 hosts and the lobby client, and message rates high enough not to interfere.
    options.maxClients = 4000;
    options.messagesPerSecond = 1e6;
    options.messageBurst = 1e6;
    return options;
  }
};

TEST_F(LargeLobbyTest, ThousandsOfRoomsReachEveryLobbyClientInPagesThatFit) {
  // 3,600 rooms with long names and a listed property: far more than one packet can carry.
  constexpr size_t RoomCount = 3600;
  std::vector<ScriptedClient*> hosts;
  for (size_t i = 0; i < RoomCount; ++i) {
    // The links are made without Open, which would step the server once per link.
    LoopbackEndpoint& endpoint = network.CreateClient();
    clients.push_back(std::make_unique<ScriptedClient>(endpoint, endpoint.Connect()));
    hosts.push_back(clients.back().get());
  }
  Step();
  for (size_t i = 0; i < RoomCount; ++i) {
    hosts[i]->Send(msg::Hello{"redline", "1.0", "eu", ""});
    std::string name = "Room_" + std::to_string(i) + std::string(50, 'n');
    // Hello and creation are sent in one go, as the server handles one client's messages in order.
    // Each entry has at least 56 bytes of name and 60 of mode: 116 times 3,600 is 417,600 bytes,
    // about 13 packets of 32 KiB.
    hosts[i]->Send(msg::CreateRoom{name, RoomSettings{8, true, true, {{"mode", Text(60)}}, {"mode"}}, {}});
  }
  Step();
  ScriptedClient& lobby = Connect();
  lobby.Send(msg::JoinLobby{});
  std::map<std::string, RoomListEntry> shown;
  size_t pages = 0;
  for (int frame = 0; frame < 2000 && shown.size() < RoomCount; ++frame) {
    Step();
    for (msg::RoomList& page : Lists(lobby)) {
      // A page with reset begins the list anew. Later pages add to it, and keying by name keeps a
      // room that is sent twice from counting twice.
      if (page.reset) shown.clear();
      ++pages;
      for (RoomListEntry& entry : page.rooms) shown[entry.name] = entry;
    }
  }
  EXPECT_EQ(shown.size(), RoomCount);
  EXPECT_GT(pages, 10u);
  EXPECT_EQ(shown.begin()->second.properties.at("mode"), Text(60));
}

TEST_F(RoomServerTest, TheRoomCacheIsBoundedInMemoryPerSenderAndPerRoom) {
  std::vector<ScriptedClient*> members;
  for (int i = 0; i < 6; ++i) members.push_back(&Member("R"));
  for (size_t i = 0; i < members.size(); ++i) {
    // Member i is actor i + 1, so the cars get the views 1001, 2001 and so on up to 6001, each in
    // its owner's range.
    members[i]->Send(msg::CreateObject{0, {int32_t(i + 1) * 1000 + 1}, "Car", {}, {}, 0, Value()});
  }
  Step();
  ClearAll();
  // Buffered calls of 4 KB each, at 100 a second from each member.
  const ServerOptions defaults;
  std::vector<size_t> refusals(members.size());
  for (int frame = 0; frame < 150; ++frame) {
    for (size_t i = 0; i < members.size(); ++i) {
      // Offered in total are 150 frames times 6 members times 4,000 bytes, 3.6 MB. Each call goes
      // to the sender's own car, so it leaves the cache with that sender.
      members[i]->Send(msg::RemoteCall{0, int32_t(i + 1) * 1000 + 1, "SetPlayerId", RemoteTarget::OthersBuffered,
                                       {Text(4000)}});
    }
    Step();
    for (size_t i = 0; i < members.size(); ++i) {
      members[i]->Drain();
      for (const Message& message : members[i]->inbox) {
        if (const auto* failed = std::get_if<msg::OperationFailed>(&message)) {
          EXPECT_EQ(failed->code, FailureCode::NotPermitted);
          ++refusals[i];
        }
      }
      // Emptied each frame, because the accepted calls of the other five arrive here as well and a
      // refusal must be counted once.
      members[i]->inbox.clear();
    }
  }
  const RoomCache& cache = FindRoom("R")->Cache();
  EXPECT_LE(cache.Bytes(), defaults.maxCacheBytes);
  // The slack of 8 KiB is about two calls: the room stops at the last call that still fits, not
  // exactly at the bound.
  EXPECT_GT(cache.Bytes(), defaults.maxCacheBytes - 8 * 1024) << "filled up to the room's bound";
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_LE(cache.BytesFrom(int32_t(i + 1)), defaults.maxCacheBytesPerSender);
    EXPECT_GT(refusals[i], 100u) << "each sender is told once the cache is full for it";
  }
  // A joiner still gets in, and gets the bounded cache.
  ScriptedClient& late = Connect();
  late.Send(msg::JoinRoom{"R", {}});
  Step();
  EXPECT_EQ(late.Kinds().size(), 1 + cache.Entries().size());
  EXPECT_EQ(late.Expect<msg::RoomJoined>().room.players.size(), 7u);
  // Once a sender leaves, what it cached is freed.
  size_t before = cache.Bytes();
  members[0]->Send(msg::LeaveRoom{});
  Step();
  // The other members keep the room alive, so the reference to its cache is still valid here.
  EXPECT_EQ(cache.BytesFrom(1), 0u);
  EXPECT_LT(cache.Bytes(), before);
}

TEST_F(RoomServerTest, ChatIsLimitedPerSenderBoundedInLengthAndNeverBuffered) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "Chat", {}, {}, 0, Value()});
  Step();
  ClearAll();
  auto chat = [](RemoteTarget target, size_t bytes) {
    // The method name is what makes this call chat to the server: a call with another name from
    // the same sender is not held to these limits.
    return msg::RemoteCall{0, 1001, "ReceiveMessage", target, {Value("Ace"), Text(bytes)}};
  };
  struct Case {
    const char* name;
    msg::RemoteCall call;
    FailureCode code;
  };
  // A line may not be kept for joiners in either buffered form, and it has a length limit of its
  // own.
  const Case refused[] = {
      {"buffered for everyone", chat(RemoteTarget::AllBuffered, 10), FailureCode::NotPermitted},
      {"buffered for the others", chat(RemoteTarget::OthersBuffered, 10), FailureCode::NotPermitted},
      {"a 16 KB line", chat(RemoteTarget::All, 16000), FailureCode::InvalidArguments},
  };
  for (const Case& c : refused) {
    a.Send(c.call);
    Step();
    EXPECT_EQ(a.Expect<msg::OperationFailed>().code, c.code) << c.name;
  }
  EXPECT_TRUE(FindRoom("R")->Cache().Entries().size() == 1u) << "only the creation";
  // A flood: a burst of five lines passes, the rest is answered RateLimited; other calls pass.
  for (int i = 0; i < 20; ++i) a.Send(chat(RemoteTarget::All, 100));
  a.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::Others, {Value(int32_t{1})}});
  Step();
  std::vector<MessageKind> relayed = b.Kinds();
  // Five chat lines and the SetPlayerId make 6, and the other 15 lines are answered to a. Kinds
  // with a count builds that many equal entries.
  EXPECT_EQ(relayed, Kinds(6, MessageKind::RemoteCall));
  EXPECT_EQ(a.Kinds(), Kinds(15, MessageKind::OperationFailed));
  EXPECT_EQ(a.Expect<msg::OperationFailed>().code, FailureCode::RateLimited);
  a.Clear();
  Step(100);
  a.Send(chat(RemoteTarget::All, 100));
  Step();
  EXPECT_TRUE(a.Kinds().empty()) << "the limit refills";
}

TEST_F(RoomServerTest, StreamsBeyondTheWorldAreDropped) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  a.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  Step();
  ClearAll();
  struct Case {
    const char* name;
    ValueArray values;
    bool relayed;
  };
  // The limit looks at positions, rotations and floating-point numbers, also inside nested arrays,
  // and lets integers through. 3e38 is still a finite float, so a check for NaN and infinity alone
  // would not stop it.
  const Case cases[] = {
      {"a pose in the world", {Value(NetVector3{500, 2, -900}), Value(NetQuaternion{0, 0, 0, 1})}, true},
      {"huge but finite position", {Value(NetVector3{3e38f, 0, 0}), Value(NetQuaternion{0, 0, 0, 1})}, false},
      {"huge rotation part", {Value(NetVector3{}), Value(NetQuaternion{0, 1e6f, 0, 1})}, false},
      {"huge double inside an array", {Value(ValueArray{Value(1e300)})}, false},
      {"large ids are not poses", {Value(int32_t{2000000000})}, true},
  };
  uint32_t sequence = 0;
  for (const Case& c : cases) {
    // The sequence rises with each stream, so none can be dropped for being old, and a missing one
    // is due to its values.
    a.Send(msg::Stream{0, 1001, ++sequence, c.values}, Channel::Unreliable);
    Step();
    EXPECT_EQ(b.Kinds().size(), c.relayed ? 1u : 0u) << c.name;
    b.Clear();
  }
}

TEST_F(RoomServerTest, ReservedRoomKeysAreWrittenOnlyByTheMaster) {
  ScriptedClient& master = Member("R", RoomSettings{4, true, true, {{"mode", Value("Race")}}, {"mode"}});
  ScriptedClient& member = Member("R");
  // Setting and deleting are both refused. The room has no scene property, so that key is reserved
  // even while it is unset.
  for (const char* key : {"mode", "scene"}) {
    member.Send(msg::RoomProperties{0, {{key, Value("Other")}}, {}, {}});
    member.Send(msg::RoomProperties{0, {{key, Value()}}, {}, {}});
    Step();
    EXPECT_EQ(member.Expect<msg::OperationFailed>().code, FailureCode::NotPermitted) << key;
    EXPECT_EQ(member.Expect<msg::OperationFailed>().code, FailureCode::NotPermitted) << key;
  }
  EXPECT_EQ(FindRoom("R")->Options().properties.at("mode"), Value("Race"));
  member.Send(msg::RoomProperties{0, {{"round", Value(int32_t{2})}}, {}, {}});
  master.Send(msg::RoomProperties{0, {{"mode", Value("Chase")}}, {}, {}});
  Step();
  EXPECT_TRUE(member.Kinds() == Kinds{MessageKind::RoomProperties}) << "the master's change, relayed";
  EXPECT_EQ(FindRoom("R")->Options().properties.at("mode"), Value("Chase"));
  EXPECT_EQ(FindRoom("R")->Options().properties.at("round"), Value(int32_t{2}));
}

// A transport that runs out of memory whenever the server sends to one link.
class ExhaustedTransport : public Transport {
 public:
  explicit ExhaustedTransport(Transport& inner) : inner(inner) {}
  std::optional<LinkId> Connect(const std::string& host, uint16_t port) override { return inner.Connect(host, port); }
  bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) override {
    // Thrown before the inner transport is asked, so the packet is not sent and the failure
    // surfaces in whatever the server was doing for that message.
    if (link == exhausted) throw std::bad_alloc();
    return inner.Send(link, channel, packet);
  }
  void Close(LinkId link) override { inner.Close(link); }
  std::optional<TransportEvent> Poll() override {
    std::optional<TransportEvent> event = inner.Poll();
    // The server learns of new links through Poll, so the first one is noted here on its way past.
    // Zero means none yet, which needs link ids other than zero.
    if (event && event->type == TransportEvent::Type::Connected && first == 0) first = event->link;
    return event;
  }
  Transport& inner;
  LinkId first = 0;
  LinkId exhausted = 0;
};

// Built by hand instead of on the fixture, whose server is tied directly to the network, because
// the transport has to sit between the two.
TEST(RoomServerMemory, AnAllocationFailureWhileHandlingAMessageDropsThatClientOnly) {
  LoopbackNetwork network;
  ExhaustedTransport transport(network.Listen());
  RoomServer server(transport);
  double now = 0;
  auto step = [&] {
    network.Advance(0.01);
    server.Pump(now += 0.01);
  };
  LoopbackEndpoint& victimEnd = network.CreateClient();
  // Connected and stepped before the other client, which makes the victim the link remembered as
  // first.
  ScriptedClient victim(victimEnd, victimEnd.Connect());
  step();
  LoopbackEndpoint& otherEnd = network.CreateClient();
  ScriptedClient other(otherEnd, otherEnd.Connect());
  step();
  for (ScriptedClient* client : {&victim, &other}) client->Send(msg::Hello{"redline", "1.0", "eu", ""});
  step();
  victim.Clear();
  other.Clear();
  other.Send(msg::JoinOrCreateRoom{"R", {}, {}});
  // Set after both were welcomed, so the failure strikes at the answer to the victim's join. The
  // other client's join was sent earlier and creates the room, which makes the victim the second
  // to come in.
  transport.exhausted = transport.first;
  victim.Send(msg::JoinOrCreateRoom{"R", {}, {}});
  step();
  step();
  // The exception must not leave Pump: it costs the victim its session and link, and is counted
  // once.
  EXPECT_EQ(server.Counters().droppedOutOfMemory, 1u);
  EXPECT_EQ(server.FindSession(transport.first), nullptr);
  victim.Drain();
  EXPECT_TRUE(victim.disconnected);
  // The other player got in, hears the victim (dropped before it was announced) leave, and is
  // served on.
  EXPECT_EQ(other.Kinds(), (Kinds{MessageKind::RoomJoined, MessageKind::PlayerLeft}));
  EXPECT_EQ(server.FindRoom("redline", "1.0", "eu", "R")->PlayerCount(), 1u);
}

}  // namespace
}  // namespace redline
