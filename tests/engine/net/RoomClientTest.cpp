/*
 * Drives RoomClient against a real RoomServer and checks the reports, states and clock that a game
 * would see. Most tests use an in-memory network whose simulated time Step moves along with the
 * server and the clients; two run over ENet. A Recorder turns each callback into a line of text,
 * and Take returns the lines since the last Take, so a comparison covers both content and order.
 * Connected and InRoom bring a device to a known state and clear its recorder. A request only
 * starts an operation, and its outcome is looked for after further steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "net/client/RoomClient.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "net/transport/LoopbackNetwork.h"

namespace redline {
namespace {

using Lines = std::vector<std::string>;

// Writes every report as a line, with what the client looked like when it arrived.
class Recorder : public RoomClientListener, public RoomEventListener, public RoomMessageSink {
 public:
  explicit Recorder(RoomClient& client) : client(client) {}

  void OnMasterReady() override { Add("MasterReady"); }
  void OnDisconnected(DisconnectCause cause) override { Add("Disconnected " + std::string(ToString(cause))); }
  void OnLobbyJoined() override { Add("LobbyJoined"); }
  void OnLobbyLeft() override { Add("LeftLobby"); }
  void OnRoomList(const std::vector<RoomListEntry>& rooms) override {
    Add("RoomList " + std::to_string(rooms.size()));
  }
  void OnRoomCreated() override { Add("RoomCreated"); }
  void OnCreateFailed(FailureCode code, const std::string&) override {
    Add("CreateFailed " + std::string(ToString(code)));
  }
  // Reads the room inside the callback, so the room and its players must be in place before the
  // report goes out. The other reports that print a count rely on the same.
  void OnRoomJoined() override { Add("RoomJoined " + std::to_string(client.Room()->PlayerCount())); }
  void OnJoinFailed(FailureCode code, const std::string&) override {
    Add("JoinFailed " + std::string(ToString(code)));
  }
  void OnRandomJoinFailed(FailureCode code, const std::string&) override {
    Add("RandomJoinFailed " + std::string(ToString(code)));
  }
  void OnRoomLeft() override { Add("RoomLeft"); }
  void OnPlayerJoined(const PlayerInfo& player) override {
    Add("PlayerJoined " + std::to_string(player.actor) + " count " + std::to_string(client.Room()->PlayerCount()));
  }
  void OnPlayerLeft(const PlayerInfo& player) override {
    // Count and master are read while the leave is being reported: the line shows whether the
    // player is already gone and the new master already set.
    Add("PlayerLeft " + std::to_string(player.actor) + " count " + std::to_string(client.Room()->PlayerCount()) +
        " master " + std::to_string(client.Room()->MasterActor()));
  }
  void OnMasterChanged(const PlayerInfo& player) override {
    Add("MasterChanged " + std::to_string(player.actor));
  }
  void OnRoomPropertiesChanged(const ValueMap& changes) override {
    std::string line = "RoomProperties";
    // Only strings are printed in full; other values show as "?". An empty change set gives the
    // bare word "RoomProperties", which is how a change of the open flag appears in the tests.
    for (const auto& [key, value] : changes) line += " " + key + "=" + (value.GetType() == Value::Type::String ? value.AsString() : "?");
    Add(line);
  }
  void OnPlayerPropertiesChanged(const PlayerInfo& player, const ValueMap&) override {
    Add("PlayerProperties " + std::to_string(player.actor));
  }
  void OnEvent(uint8_t code, const Value&, int32_t sender) override {
    Add("Event " + std::to_string(code) + " from " + std::to_string(sender));
  }
  // Names an object by its first view id; at() throws if a creation arrives without one.
  void OnCreateObject(const msg::CreateObject& m) override { Add("Create " + std::to_string(m.viewIds.at(0))); }
  void OnDestroyObject(const msg::DestroyObject& m) override { Add("Destroy " + std::to_string(m.viewId)); }
  void OnRemoteCall(const msg::RemoteCall& m) override { Add("Call " + m.method + " from " + std::to_string(m.sender)); }
  void OnSceneLoad(const msg::LoadScene& m) override { Add("Scene " + m.scene); }

  // Hands over the lines and leaves the list empty, so a second Take with nothing in between
  // returns nothing.
  Lines Take() { return std::exchange(lines, {}); }

 private:
  void Add(std::string line) { lines.push_back(std::move(line)); }

  RoomClient& client;
  Lines lines;
};

// One device: a client on its own loopback endpoint, its settings, and a recorder of its reports.
struct Device {
  Device(LoopbackNetwork& network, std::string region = "")
      : endpoint(network.CreateClient()), client(endpoint, settings), recorder(client) {
    // Set after the client was built, which works because the client reads the settings object
    // later on. Several tests rely on this and change settings on a finished device.
    settings.fixedRegion = std::move(region);
    client.AddListener(&recorder);
    client.AddEventListener(&recorder);
    client.SetMessageSink(&recorder);
    // The sink captures this, and the client holds pointers to the recorder, so a Device must stay
    // at its address. The fixture keeps each one behind a unique_ptr.
    client.SetWarningSink([this](std::string_view text) { warnings.emplace_back(text); });
  }

  // Members are built in this order, whatever the initialiser list says: settings and endpoint
  // must exist before the client, and the client before the recorder that refers to it.
  ConnectionSettings settings;
  LoopbackEndpoint& endpoint;
  RoomClient client;
  Recorder recorder;
  std::vector<std::string> warnings;
};

class RoomClientTest : public ::testing::Test {
 protected:
  // One frame is 10 ms. The network moves first, then the server, then the clients, so a message
  // that is due can be handled by the server and its answer read by a client soon after. The
  // server clock runs serverStart ahead of the clients', so mixing up the two would show.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      network.Advance(0.01);
      time += 0.01;
      server.Pump(time + serverStart);
      for (auto& device : devices) device->client.Pump(time);
    }
  }

  Device& Add(std::string region = "") {
    devices.push_back(std::make_unique<Device>(network, std::move(region)));
    return *devices.back();
  }

  // Adds a device and takes it to OnMaster. Its MasterReady line is thrown away, so the test
  // starts with an empty recorder.
  Device& Connected() {
    Device& device = Add();
    EXPECT_TRUE(device.client.Connect());
    Step(3);
    EXPECT_EQ(device.client.State(), ClientState::OnMaster);
    device.recorder.Take();
    return device;
  }

  // The server side of the link of the room member with this actor number.
  LinkId LinkOfActor(int32_t actor) const {
    // Tries links 1 to 63 and gives 0 if none fits. Actor numbers count per room, so with several
    // rooms in a test the first match need not be the one meant.
    for (LinkId link = 1; link < 64; ++link) {
      const ClientSession* session = server.FindSession(link);
      if (session != nullptr && session->actor == actor) return link;
    }
    return 0;
  }

  // The first call for a name creates the room and becomes its master; later calls join it. The
  // recorders of all devices are cleared, since those already in the room have just been told of
  // the newcomer.
  Device& InRoom(const std::string& name) {
    Device& device = Connected();
    EXPECT_TRUE(device.client.JoinOrCreateRoom(name, {}));
    Step(3);
    EXPECT_TRUE(device.client.InRoom());
    for (auto& other : devices) other->recorder.Take();
    return device;
  }

  double serverStart = 1000;  // the server clock reads 1000 s when the test starts
  double time = 0;
  LoopbackNetwork network;
  // Declared after the network it listens on and before the devices, so the devices are destroyed
  // first and the network last.
  RoomServer server{network.Listen()};
  std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(RoomClientTest, FlagsFollowTheState) {
  Device& d = Add();
  Device& other = InRoom("R");
  RoomClient& c = d.client;
  struct Row {
    ClientState state;
    bool connected, ready, inRoom, master;
  };
  std::vector<Row> seen;
  // Records the state together with its flags at this instant. Calls made right after a request
  // catch the states in between, such as Joining, which are gone a few frames later.
  auto note = [&] { seen.push_back({c.State(), c.IsConnected(), c.IsConnectedAndReady(), c.InRoom(), c.IsMaster()}); };
  note();
  c.Connect();
  note();
  Step(3);
  note();
  c.JoinLobby();
  note();
  Step(2);
  note();
  c.JoinRoom("R");
  note();
  Step(2);
  note();
  // The room's creator leaves, so c becomes master without asking for it and only the master flag
  // changes.
  other.client.LeaveRoom();
  Step(3);
  note();  // master now
  c.LeaveRoom();
  note();
  Step(2);
  c.Disconnect();
  note();
  Step(2);
  note();

  // Connected holds from the Connect call until the disconnect is complete, so Connecting and
  // Disconnecting count too. Ready holds only in the resting states OnMaster, InLobby and InRoom,
  // and drops while an answer is awaited.
  std::vector<Row> expected = {
      {ClientState::Initial, false, false, false, false},      {ClientState::Connecting, true, false, false, false},
      {ClientState::OnMaster, true, true, false, false},       {ClientState::JoiningLobby, true, false, false, false},
      {ClientState::InLobby, true, true, false, false},        {ClientState::Joining, true, false, false, false},
      {ClientState::InRoom, true, true, true, false},          {ClientState::InRoom, true, true, true, true},
      {ClientState::Leaving, true, false, false, false},       {ClientState::Disconnecting, true, false, false, false},
      {ClientState::Disconnected, false, false, false, false},
  };
  // Must stop the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(std::string(ToString(expected[i].state)));
    EXPECT_EQ(seen[i].state, expected[i].state);
    EXPECT_EQ(seen[i].connected, expected[i].connected);
    EXPECT_EQ(seen[i].ready, expected[i].ready);
    EXPECT_EQ(seen[i].inRoom, expected[i].inRoom);
    EXPECT_EQ(seen[i].master, expected[i].master);
  }
}

TEST_F(RoomClientTest, ReportsArriveInALaterPumpInTheirFiringOrder) {
  Device& a = Add();
  ASSERT_TRUE(a.client.Connect());
  // Connect has returned true, but no report may come from inside the call itself.
  EXPECT_TRUE(a.recorder.Take().empty());
  Step(3);
  EXPECT_EQ(a.recorder.Take(), (Lines{"MasterReady"}));

  ASSERT_TRUE(a.client.JoinLobby());
  EXPECT_TRUE(a.recorder.Take().empty()) << "never inside the request";
  Step(2);
  EXPECT_EQ(a.recorder.Take(), (Lines{"LobbyJoined", "RoomList 0"}));

  ASSERT_TRUE(a.client.JoinOrCreateRoom("Room_Race", {}));
  EXPECT_TRUE(a.recorder.Take().empty());
  Step(2);
  // Whoever creates the room gets two reports, created and then joined; b below joins the existing
  // room and gets only the second.
  EXPECT_EQ(a.recorder.Take(), (Lines{"RoomCreated", "RoomJoined 1"}));

  Device& b = Connected();
  ASSERT_TRUE(b.client.JoinOrCreateRoom("Room_Race", {}));
  Step(2);
  EXPECT_EQ(b.recorder.Take(), (Lines{"RoomJoined 2"}));
  EXPECT_EQ(a.recorder.Take(), (Lines{"PlayerJoined 2 count 2"}));

  Device& c = Connected();
  ASSERT_TRUE(c.client.JoinRoom("Room_Race"));
  Step(2);
  c.recorder.Take();
  a.recorder.Take();
  b.recorder.Take();

  // The master leaves: the others see the new master and count in the leave report itself.
  ASSERT_TRUE(a.client.LeaveRoom());
  EXPECT_TRUE(a.recorder.Take().empty());
  Step(2);
  // Leaving a room brings the client back to the master state, so MasterReady is reported a second
  // time.
  EXPECT_EQ(a.recorder.Take(), (Lines{"RoomLeft", "MasterReady"}));
  EXPECT_EQ(c.recorder.Take(), (Lines{"PlayerLeft 1 count 2 master 2", "MasterChanged 2"}));
  EXPECT_EQ(b.recorder.Take(), (Lines{"PlayerLeft 1 count 2 master 2", "MasterChanged 2"}));
  EXPECT_TRUE(b.client.IsMaster());

  // A lost connection in a room: left room first, then the cause.
  network.Sever(LinkOfActor(3));
  Step(2);
  EXPECT_EQ(c.recorder.Take(), (Lines{"RoomLeft", "Disconnected ServerTimeout"}));
  EXPECT_EQ(b.recorder.Take(), (Lines{"PlayerLeft 3 count 1 master 2"}));
}

TEST_F(RoomClientTest, LobbyLeavesAndRoomChangesAreReportedToTheOthersInTheirFiringOrder) {
  Device& master = InRoom("R");
  Device& member = InRoom("R");
  Device& browsing = Connected();
  browsing.client.JoinLobby();
  Step(2);
  browsing.recorder.Take();
  ASSERT_TRUE(browsing.client.LeaveLobby());
  EXPECT_TRUE(browsing.recorder.Take().empty());
  Step(2);
  EXPECT_EQ(browsing.recorder.Take(), (Lines{"LeftLobby"}));
  EXPECT_EQ(browsing.client.State(), ClientState::OnMaster);

  // A plain member may set custom properties, while the open flag below is set by the master; the
  // same change from a member is refused in RefusedOperationsWarnAndReportNothing.
  ASSERT_TRUE(member.client.SetRoomProperties({{"track", Value("Hills")}}));
  Step(2);
  ASSERT_TRUE(master.client.SetRoomOpen(false));
  Step(2);
  // Each change is reported only to the other side: the master hears of the track, the member of
  // the open flag.
  EXPECT_EQ(master.recorder.Take(), (Lines{"RoomProperties track=Hills"}));
  EXPECT_EQ(member.recorder.Take(), (Lines{"RoomProperties"})) << "the open flag, nothing custom";
  EXPECT_FALSE(member.client.Room()->IsOpen());

  // A room-wide load: the followers hear of the scene as a property first, then get the load.
  ASSERT_TRUE(master.client.PublishScene("Race"));
  Step(2);
  EXPECT_EQ(member.recorder.Take(), (Lines{"RoomProperties scene=Race", "Scene Race"}));
  EXPECT_TRUE(master.recorder.Take().empty()) << "never echoed to the sender";
  for (Device* d : {&master, &member}) {
    EXPECT_EQ(d->client.Room()->Properties().at("scene"), Value("Race"));
    EXPECT_EQ(d->client.Room()->Properties().at("track"), Value("Hills"));
  }

  // A joiner's copy shows the published scene among the properties too.
  Device& joiner = Connected();
  // The room was closed further up and has to be opened again for the joiner to get in.
  ASSERT_TRUE(master.client.SetRoomOpen(true));
  Step(2);
  ASSERT_TRUE(joiner.client.JoinRoom("R"));
  Step(2);
  EXPECT_EQ(joiner.client.Room()->Properties().at("scene"), Value("Race"));
}

TEST_F(RoomClientTest, JoinFailuresAreReportedByKindAndTheClientGoesBack) {
  InRoom("Taken");
  Device& d = Connected();
  d.client.JoinLobby();
  Step(2);
  d.recorder.Take();

  // Each request is stepped through to its answer before the next one goes out, because a client
  // that is still waiting is not ready for another.
  ASSERT_TRUE(d.client.CreateRoom("Taken", {}));
  Step(2);
  ASSERT_TRUE(d.client.JoinRandomRoom({{"mode", Value("none")}}));
  Step(2);
  ASSERT_TRUE(d.client.JoinRoom("Missing"));
  Step(2);
  EXPECT_EQ(d.recorder.Take(),
            (Lines{"CreateFailed NameTaken", "RandomJoinFailed NoMatch", "JoinFailed RoomNotFound"}));
  // The client was in the lobby when it asked, so after three failures it is back there and not
  // merely on the master.
  EXPECT_EQ(d.client.State(), ClientState::InLobby);
}

TEST_F(RoomClientTest, RefusedOperationsWarnAndReportNothing) {
  Device& idle = Add();
  Device& onMaster = Connected();
  Device& master = InRoom("R");
  Device& member = InRoom("R");
  struct Case {
    const char* name;
    Device& device;
    std::function<bool()> operation;
  };
  std::vector<Case> cases = {
      {"join before connecting", idle, [&] { return idle.client.JoinRoom("R"); }},
      {"leave while not in a room", onMaster, [&] { return onMaster.client.LeaveRoom(); }},
      {"second connect", onMaster, [&] { return onMaster.client.Connect(); }},
      {"event outside a room", onMaster, [&] { return onMaster.client.SendEvent(1, Value(), EventReceivers::All, true); }},
      {"lobby from a room", master, [&] { return master.client.JoinLobby(); }},
      {"close the room, not master", member, [&] { return member.client.SetRoomOpen(false); }},
      {"publish a scene, not master", member, [&] { return member.client.PublishScene("Race"); }},
      {"event code 200", master, [&] { return master.client.SendEvent(200, Value(), EventReceivers::All, true); }},
      {"disconnect before connecting", idle, [&] { return idle.client.Disconnect(); }},
  };
  for (Case& c : cases) {
    ClientState before = c.device.client.State();
    size_t warnings = c.device.warnings.size();
    // A refusal is decided on the spot: false as the result, the state untouched and exactly one
    // more warning.
    EXPECT_FALSE(c.operation()) << c.name;
    EXPECT_EQ(c.device.client.State(), before) << c.name;
    EXPECT_EQ(c.device.warnings.size(), warnings + 1) << c.name;
  }
  // Further frames would bring to light a request that went out all the same: a report would turn
  // up here, or the room would no longer be open.
  Step(5);
  for (auto& device : devices) EXPECT_TRUE(device->recorder.Take().empty());
  EXPECT_TRUE(server.FindRoom("redline", "1.0", "eu", "R")->Options().open);
}

TEST_F(RoomClientTest, DisconnectCauses) {
  Device& quitting = Connected();
  quitting.client.Disconnect(DisconnectCause::ApplicationQuit);
  // Connected also steps the fixture, so the quitting client's disconnect is carried out during
  // this line.
  Device& kicked = Connected();
  Device& badRegion = Add("mars");
  badRegion.client.Connect();
  Step(3);
  // Only the kicked client is still connected by now.
  for (LinkId link = 1; link < 10; ++link) {
    if (server.FindSession(link) != nullptr) server.Kick(link, DisconnectCause::ServerDisconnect);
  }
  Step(3);
  EXPECT_EQ(quitting.recorder.Take(), (Lines{"Disconnected ApplicationQuit"}));
  EXPECT_EQ(kicked.recorder.Take(), (Lines{"Disconnected ServerDisconnect"}));
  EXPECT_EQ(badRegion.recorder.Take(), (Lines{"Disconnected InvalidRegion"}));

  // A server that stops answering: the client gives up after its timeout.
  Device& stalled = Connected();
  // The link stays up but carries nothing, so only the client's own timeout can end the wait.
  network.SetPaused(*stalled.client.CurrentLink(), true);
  // One frame is 10 ms, so a timeout in seconds times 100 is the number of frames; a timeout of 10
  // s would give 1000, plus 5 to be past it.
  Step(static_cast<int>(stalled.settings.timeout * 100) + 5);
  EXPECT_EQ(stalled.recorder.Take(), (Lines{"Disconnected ServerTimeout"}));
  EXPECT_EQ(stalled.client.LastDisconnectCause(), DisconnectCause::ServerTimeout);
}

TEST(RoomClientConnect, NobodyListeningIsConnectFailed) {
  LoopbackNetwork network;
  ConnectionSettings settings;
  RoomClient client(network.CreateClient(), settings);
  Recorder recorder(client);
  client.AddListener(&recorder);
  // Nobody listens on this network, yet Connect returns true: the failure is found out later and
  // reported by the first Pump.
  ASSERT_TRUE(client.Connect());
  client.Pump(0.01);
  EXPECT_EQ(recorder.Take(), (Lines{"Disconnected ConnectFailed"}));
}

TEST(RoomClientConnect, AnAddressThatDoesNotResolveIsAddressInvalid) {
  // A transport that can resolve nothing.
  class Unreachable final : public Transport {
   public:
    std::optional<LinkId> Connect(const std::string&, uint16_t) override { return std::nullopt; }
    bool Send(LinkId, Channel, std::span<const uint8_t>) override { return false; }
    void Close(LinkId) override {}
    std::optional<TransportEvent> Poll() override { return std::nullopt; }
  } transport;
  ConnectionSettings settings;
  RoomClient client(transport, settings);
  Recorder recorder(client);
  client.AddListener(&recorder);
  // Here the transport fails inside its own Connect, and the client still returns true and keeps
  // the report for the next Pump, so a caller handles both failures in one place.
  ASSERT_TRUE(client.Connect());
  EXPECT_TRUE(recorder.Take().empty());
  client.Pump(0.01);
  EXPECT_EQ(recorder.Take(), (Lines{"Disconnected AddressInvalid"}));
  EXPECT_EQ(client.State(), ClientState::Disconnected);
}

TEST_F(RoomClientTest, ConnectDuringADisconnectWaitsForItAndUsesTheSettingsOfThatMoment) {
  Device& d = Connected();
  EXPECT_EQ(d.client.Region(), "eu");
  ASSERT_TRUE(d.client.Disconnect());
  // Changed while the old connection is still closing. The region checked at the end shows that
  // the second connection did not reuse the old settings.
  d.settings.fixedRegion = "us";
  ASSERT_TRUE(d.client.Connect());
  Step(4);
  EXPECT_EQ(d.recorder.Take(), (Lines{"Disconnected ClientDisconnect", "MasterReady"}));
  EXPECT_EQ(d.client.Region(), "us");
}

TEST_F(RoomClientTest, ADisconnectAskedForWhileAReconnectWaitsWins) {
  Device& d = Connected();
  ASSERT_TRUE(d.client.Disconnect());
  ASSERT_TRUE(d.client.Connect());
  // Cancels the waiting connect and also replaces the cause: one report follows, with
  // ApplicationQuit in place of the first call's ClientDisconnect.
  EXPECT_TRUE(d.client.Disconnect(DisconnectCause::ApplicationQuit));
  // Connecting takes about three frames here, so a reconnect that was not cancelled would show up
  // well within twenty.
  Step(20);
  EXPECT_EQ(d.recorder.Take(), (Lines{"Disconnected ApplicationQuit"}));
  EXPECT_EQ(d.client.State(), ClientState::Disconnected);

  // Also once the disconnect is reported and the connect queued behind the report.
  struct DisconnectOnReport : RoomClientListener {
    explicit DisconnectOnReport(RoomClient& client) : client(client) {}
    // Calls back into the client from inside its own report. The client still has a connect
    // waiting at that point, so there is something to call off and the request is accepted; with
    // nothing under way it would be refused.
    void OnDisconnected(DisconnectCause) override { accepted = client.Disconnect(); }
    RoomClient& client;
    bool accepted = false;
  } listener(d.client);
  ASSERT_TRUE(d.client.Connect());
  Step(4);
  d.recorder.Take();
  ASSERT_TRUE(d.client.Disconnect());
  ASSERT_TRUE(d.client.Connect());
  d.client.AddListener(&listener);
  Step(20);
  EXPECT_TRUE(listener.accepted);
  EXPECT_EQ(d.recorder.Take(), (Lines{"Disconnected ClientDisconnect"}));
  EXPECT_EQ(d.client.State(), ClientState::Disconnected);
  // The listener is a local that goes away before the fixture's client does, so it must not stay
  // registered.
  d.client.RemoveListener(&listener);
}

// The server's answers can be lost with the link still up: the client must not wait for good.
TEST_F(RoomClientTest, AnOperationWithoutAnAnswerEndsTheConnectionWithAReport) {
  struct Case {
    const char* name;
    bool inRoom;
    std::function<bool(RoomClient&)> operation;
    Lines reports;
  };
  const std::vector<Case> cases = {
      {"lobby join", false, [](RoomClient& c) { return c.JoinLobby(); }, {"Disconnected ServerTimeout"}},
      {"room join", false, [](RoomClient& c) { return c.JoinOrCreateRoom("R", {}); }, {"Disconnected ServerTimeout"}},
      {"room leave", true, [](RoomClient& c) { return c.LeaveRoom(); }, {"RoomLeft", "Disconnected ServerTimeout"}},
  };
  for (const Case& c : cases) {
    Device& d = c.inRoom ? InRoom(std::string("Room_") + c.name) : Connected();
    d.settings.operationTimeout = 2;  // well inside the silence timeout
    // Keeps the link but holds back its traffic, so the request is sent and its answer never
    // arrives.
    network.SetPaused(*d.client.CurrentLink(), true);
    ASSERT_TRUE(c.operation(d.client)) << c.name;
    // 150 frames are 1.5 s, still inside the 2 s allowed, so nothing may be reported. The 60
    // frames below bring it to 2.1 s, just past the limit.
    Step(150);
    EXPECT_TRUE(d.recorder.Take().empty()) << c.name;
    Step(60);
    EXPECT_EQ(d.recorder.Take(), c.reports) << c.name;
    EXPECT_EQ(d.client.State(), ClientState::Disconnected) << c.name;
    // back() needs at least one warning, so an empty list has to end the test here.
    ASSERT_FALSE(d.warnings.empty()) << c.name;
    EXPECT_NE(d.warnings.back().find("no answer to"), std::string::npos) << d.warnings.back();
  }
}

TEST_F(RoomClientTest, NetworkClockAgreesWithTheServerUnderAsymmetricDelay) {
  Device& d = Add();
  EXPECT_EQ(d.client.NetworkTime(), 0);
  d.client.Connect();
  // The link exists only once Connect has been called, and the delay must be in place before the
  // first frame so that no clock sample travels without it.
  network.SetDelay(*d.client.CurrentLink(), 0.02, 0.08);
  Step(1);
  EXPECT_EQ(d.client.NetworkTime(), 0) << "not connected yet";
  double last = 0;
  for (int i = 0; i < 500; ++i) {
    Step(1);
    double estimate = d.client.NetworkTime();
    // New samples correct the estimate, but game code measures with this clock, so a correction
    // must never turn it back.
    EXPECT_GE(estimate, last);
    last = estimate;
  }
  // The server's reading is taken as the middle of the round trip, so a lopsided path leaves
  // the estimate off by half the difference, (0.02 - 0.08) / 2, and no more.
  EXPECT_NEAR(d.client.NetworkTime() - server.Now(), -0.03, 0.011);
  EXPECT_GT(d.client.NetworkTime(), serverStart);
  d.client.Disconnect();
  Step(20);
  // Without a connection the clock reads 0 again, as it did before the first one.
  EXPECT_EQ(d.client.NetworkTime(), 0);
}

TEST_F(RoomClientTest, PlayerPropertiesAreLocalAtOnceSharedAndClearedOnLeave) {
  Device& a = InRoom("R");
  Device& b = InRoom("R");
  ASSERT_TRUE(b.client.SetPlayerProperties({{"Finished", Value(true)}}));
  // No Step lies in between: the player's own copy and the room's entry for that player both
  // change inside the call, before the server has seen anything.
  EXPECT_EQ(b.client.LocalPlayer().properties.at("Finished"), Value(true));
  EXPECT_EQ(b.client.Room()->FindPlayer(2)->properties.at("Finished"), Value(true));
  Step(2);
  EXPECT_EQ(a.recorder.Take(), (Lines{"PlayerProperties 2"}));
  EXPECT_EQ(a.client.Room()->FindPlayer(2)->properties.at("Finished"), Value(true));
  b.client.LeaveRoom();
  Step(2);
  // The properties belong to the stay in the room, so they go with it, and the actor number falls
  // back to 0.
  EXPECT_TRUE(b.client.LocalPlayer().properties.empty());
  EXPECT_EQ(b.client.LocalPlayer().actor, 0);
}

TEST_F(RoomClientTest, HeldRoomTrafficIsDeliveredInOrderOnRelease) {
  Device& a = InRoom("R");
  int32_t view = a.client.AllocateViewId();
  // The first id actor 1 gets.
  EXPECT_EQ(view, 1001);
  // The order of these four sends matters. The creation and the first call come before the scene
  // change and belong to the old scene; the timer call comes after it and must still reach a later
  // joiner.
  a.client.SendCreateObject(msg::CreateObject{0, {view}, "Car", {}, {}, 0, Value()});
  a.client.SendRemoteCall(view, "SetPlayerId", RemoteTarget::AllBuffered, {Value(int32_t{1})});
  a.client.PublishScene("Race");
  a.client.SendRemoteCall(5, "StartTimerRPC", RemoteTarget::AllBuffered, {Value(3.5f)});
  Step(2);

  // The joiner holds from its join, as during a synced scene load, and releases afterwards.
  Device& b = Connected();
  struct HoldOnJoin : RoomClientListener {
    RoomClient* client;
    // Holding from inside the join report is early enough: cached traffic that follows the join in
    // the same pump is already kept back.
    void OnRoomJoined() override { client->HoldRoomMessages(); }
  } hold;
  hold.client = &b.client;
  b.client.AddListener(&hold);
  b.client.JoinRoom("R");
  Step(2);
  EXPECT_EQ(b.client.Room()->Scene(), "Race");
  // Only room traffic is held; the join itself is still reported. The timer call has arrived as
  // well and waits for the release.
  EXPECT_EQ(b.recorder.Take(), (Lines{"RoomJoined 2"})) << "the creation of the old scene was dropped";
  a.client.SendEvent(1, Value("invite"), EventReceivers::All, true);
  Step(2);
  // The sender asked for receivers All and gets its own event too, while b, still holding, shows
  // nothing.
  EXPECT_EQ(a.recorder.Take(), (Lines{"PlayerJoined 2 count 2", "Event 1 from 1"}));
  EXPECT_TRUE(b.recorder.Take().empty());
  b.client.ReleaseRoomMessages();
  // There is no Step after the release, so the held messages are delivered inside that call,
  // oldest first.
  EXPECT_EQ(b.recorder.Take(), (Lines{"Call StartTimerRPC from 1", "Event 1 from 1"}));
}

TEST_F(RoomClientTest, ListenersRemovedDuringAReportHearNothingMore) {
  Device& d = Add();
  struct Remover : RoomClientListener {
    RoomClient* client;
    RoomClientListener* victim;
    // Removes a listener while the client is still going through its listeners for this very
    // report, so the loop has to cope with the list changing under it.
    void OnMasterReady() override { client->RemoveListener(victim); }
  } remover;
  remover.client = &d.client;
  remover.victim = &d.recorder;
  // Taken out and added again to put the recorder behind the remover; if it came first it would
  // hear the report before being removed.
  d.client.RemoveListener(&d.recorder);
  d.client.AddListener(&remover);
  d.client.AddListener(&d.recorder);
  d.client.Connect();
  Step(3);
  EXPECT_TRUE(d.recorder.Take().empty());
}

// The same client against the server over real UDP on 127.0.0.1.
TEST(RoomClientOverEnet, ConnectCreateJoinAndLeave) {
  auto serverTransport = EnetTransport::Listen("127.0.0.1", 0, 8);
  ASSERT_NE(serverTransport, nullptr);
  RoomServer server(*serverTransport);
  ConnectionSettings settings;
  settings.port = serverTransport->Port();
  auto transportA = EnetTransport::CreateClient();
  auto transportB = EnetTransport::CreateClient();
  RoomClient a(*transportA, settings);
  RoomClient b(*transportB, settings);
  Recorder recordA(a);
  Recorder recordB(b);
  a.AddListener(&recordA);
  b.AddListener(&recordB);
  double time = 0;
  // Gives the server and both clients the same simulated time, 1 ms a round, and stops after 2000
  // rounds so that a missing answer fails the test and does not hang it.
  auto pumpUntil = [&](const std::function<bool()>& done) {
    for (int round = 0; round < 2000; ++round) {
      serverTransport->Wait(1);
      time += 0.001;
      server.Pump(time);
      a.Pump(time);
      b.Pump(time);
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(a.Connect() && b.Connect());
  ASSERT_TRUE(pumpUntil([&] { return a.IsConnectedAndReady() && b.IsConnectedAndReady(); }));
  ASSERT_TRUE(a.JoinOrCreateRoom("Room_Race", {}));
  // A must be inside before B asks, because the expected reports depend on A being the creator,
  // actor 1 and master.
  ASSERT_TRUE(pumpUntil([&] { return a.InRoom(); }));
  ASSERT_TRUE(b.JoinOrCreateRoom("Room_Race", {}));
  ASSERT_TRUE(pumpUntil([&] { return b.InRoom() && a.Room()->PlayerCount() == 2; }));
  // Only b gets a message sink, and before the scene is published, since otherwise its "Scene
  // Race" line would be missing below.
  b.SetMessageSink(&recordB);
  ASSERT_TRUE(a.PublishScene("Race"));
  ASSERT_TRUE(pumpUntil([&] { return b.Room()->Scene() == "Race"; }));
  ASSERT_TRUE(a.LeaveRoom());
  ASSERT_TRUE(pumpUntil([&] { return a.IsConnectedAndReady() && b.Room()->PlayerCount() == 1; }));
  // This is the first Take, so the list is a's whole history from its connect to its leave.
  EXPECT_EQ(recordA.Take(),
            (Lines{"MasterReady", "RoomCreated", "RoomJoined 1", "PlayerJoined 2 count 2", "RoomLeft",
                   "MasterReady"}));
  EXPECT_EQ(recordB.Take(), (Lines{"MasterReady", "RoomJoined 2", "RoomProperties scene=Race", "Scene Race",
                                   "PlayerLeft 1 count 1 master 2", "MasterChanged 2"}));
  ASSERT_TRUE(b.Disconnect());
  ASSERT_TRUE(pumpUntil([&] { return b.State() == ClientState::Disconnected; }));
  // Disconnecting from within a room first reports the room as left, then gives the cause, the
  // same order as for a lost connection.
  EXPECT_EQ(recordB.Take(), (Lines{"RoomLeft", "Disconnected ClientDisconnect"}));
}

}  // namespace
}  // namespace redline

namespace redline {
namespace {

// A connect called off while its handshake is under way, and a new one at once (a region
// change as the menu starts): the server's late answer to the first must not fail the second.
TEST(RoomClientOverEnet, AReconnectWhileTheFirstHandshakeIsUnderWayConnects) {
  auto serverTransport = EnetTransport::Listen("127.0.0.1", 0, 8);
  ASSERT_NE(serverTransport, nullptr);
  RoomServer server(*serverTransport);
  ConnectionSettings settings;
  settings.port = serverTransport->Port();
  auto transport = EnetTransport::CreateClient();
  RoomClient client(*transport, settings);
  Recorder record(client);
  client.AddListener(&record);
  ASSERT_TRUE(client.Connect());
  double time = 0;
  // The first connect goes out and the server answers it; the client has not read the answer.
  client.Pump(time);
  // The client is left unpumped and the time stands still here, so the server's answer waits
  // unread and no timeout can play a part.
  for (int round = 0; round < 5; ++round) {
    serverTransport->Wait(2);
    server.Pump(time);
  }
  // The client is still connecting, so this calls off an attempt that was never completed.
  ASSERT_TRUE(client.Disconnect());
  ASSERT_TRUE(client.Connect());
  bool ready = false;
  for (int round = 0; round < 3000 && !ready; ++round) {
    serverTransport->Wait(1);
    time += 0.001;
    server.Pump(time);
    client.Pump(time);
    ready = client.IsConnectedAndReady();
  }
  EXPECT_TRUE(ready);
  // Exactly one disconnect, the requested one: a late answer to the first attempt that was taken
  // for the second would add a line or leave out MasterReady.
  EXPECT_EQ(record.Take(), (Lines{"Disconnected ClientDisconnect", "MasterReady"}));
}

}  // namespace
}  // namespace redline
