/*
 * Runs RoomServer over real ENet sockets and drives it with scripted clients from the test's own
 * thread. The fixture builds a transport, a server on top of it and one transport per client. The
 * server moves only inside PumpUntil, which waits, pumps it and drains the clients, so a test
 * sends first and then pumps until its condition holds. Answers gather in each client's inbox,
 * where Receives counts them and Expect takes them by type. Two tests use EnetTransport directly,
 * without a room server.
 */
#include <gtest/gtest.h>
#include <enet/enet.h>

#include <algorithm>
#include <functional>

#include "ScriptedClient.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "net/transport/ShardedEnetTransport.h"

namespace redline {
namespace {

// The same server over real UDP on 127.0.0.1 with a port the system picks, on one ENet host or
// on three sharing the port (a thread each). Waiting is bounded by a number of rounds, not by
// time, and every check waits for its own condition.
class EnetRoomServerTest : public ::testing::TestWithParam<size_t> {
 protected:
  // Parameter 0 means one plain host, anything else is the number of shards. A fatal failure in
  // here keeps the test body from running, so the tests can use server without checking it.
  void SetUp() override {
    if (GetParam() == 0) {
      auto single = EnetTransport::Listen("127.0.0.1", 0, 32);
      ASSERT_NE(single, nullptr);
      port = single->Port();
      // The pointer is captured before ownership moves to serverTransport. Moving a unique_ptr
      // leaves the object where it is, so the pointer stays good as long as the fixture holds the
      // transport.
      wait = [raw = single.get()] { raw->Wait(1); };
      serverTransport = std::move(single);
    } else {
      auto sharded = ShardedEnetTransport::Listen("127.0.0.1", 0, GetParam(), 32);
      ASSERT_NE(sharded, nullptr);
      port = sharded->Port();
      wait = [raw = sharded.get()] { raw->Wait(1); };
      serverTransport = std::move(sharded);
    }
    server = std::make_unique<RoomServer>(*serverTransport);
  }

  // Returns once the link is up, with no Hello sent yet. The clients sit behind unique_ptr, so
  // references handed out earlier stay valid when the vectors grow. Pumping here also moves the
  // server clock for the clients already connected.
  ScriptedClient& Connect() {
    clientTransports.push_back(EnetTransport::CreateClient());
    EnetTransport& transport = *clientTransports.back();
    std::optional<LinkId> link = transport.Connect("127.0.0.1", port);
    EXPECT_TRUE(link.has_value());
    // A failed connect is already recorded above; 0 only lets the helper run on to its return.
    clients.push_back(std::make_unique<ScriptedClient>(transport, link.value_or(0)));
    ScriptedClient& client = *clients.back();
    EXPECT_TRUE(PumpUntil([&] { return client.connected; }));
    return client;
  }

  // Asks done after each round, so at least one round runs even if the condition already holds;
  // false means 2000 rounds went by. The server sees simulated time: each round adds 0.001, so a
  // timeout of 0.5 s takes 500 rounds however long the waits really last.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 2000; ++round) {
      wait();
      server->Pump(++serverTime * 0.001);
      for (auto& client : clients) client->Drain();
      if (done()) return true;
    }
    return false;
  }

  // Counts whatever is unread in the inbox, so the number depends on what earlier Expect and Clear
  // calls left there. The kinds are not looked at; the Expect that follows does that.
  bool Receives(ScriptedClient& client, size_t count) {
    return PumpUntil([&] { return client.inbox.size() >= count; });
  }

  // Members are destroyed in reverse order, which this layout needs: the clients go before the
  // transports they use, and the server before serverTransport.
  std::unique_ptr<Transport> serverTransport;
  uint16_t port = 0;
  std::function<void()> wait;
  std::unique_ptr<RoomServer> server;
  std::vector<std::unique_ptr<EnetTransport>> clientTransports;
  std::vector<std::unique_ptr<ScriptedClient>> clients;
  // Rounds pumped so far. It is not reset when a test replaces the server, so time never runs
  // backwards on the transport.
  int serverTime = 0;
};

TEST_P(EnetRoomServerTest, TwoPlayersMeetStreamAndPart) {
  ScriptedClient& a = Connect();
  ScriptedClient& b = Connect();
  a.Send(msg::Hello{"redline", "1.0", "auto", "ann"});
  b.Send(msg::Hello{"redline", "1.0", "eu", "bob"});
  ASSERT_TRUE(Receives(a, 1) && Receives(b, 1));
  // Ann asked for "auto" and lands in "eu", the region Bob names outright. Both must be in the
  // same region to meet in the room below.
  EXPECT_EQ(a.Expect<msg::Welcome>().region, "eu");
  b.Expect<msg::Welcome>();

  a.Send(msg::JoinOrCreateRoom{"Room_Race", {}, {}});
  ASSERT_TRUE(Receives(a, 1));
  EXPECT_TRUE(a.Expect<msg::RoomJoined>().created);
  b.Send(msg::JoinOrCreateRoom{"Room_Race", {}, {}});
  ASSERT_TRUE(Receives(b, 1) && Receives(a, 1));
  EXPECT_EQ(b.Expect<msg::RoomJoined>().room.localActor, 2);
  EXPECT_EQ(a.Expect<msg::PlayerJoined>().player.nickname, "bob");

  // Creation on the reliable channel, then its stream on the sequenced one.
  b.Send(msg::CreateObject{0, {2001}, "Car", {1, 2, 3}, {}, 0, Value()});
  // The creation has to arrive before the stream is sent: ENet keeps order within a channel, not
  // between two, so a stream sent at once could overtake it.
  ASSERT_TRUE(Receives(a, 1));
  // The request carried owner 0, yet the relayed copy names actor 2: the number comes from the
  // server, not from the sender.
  EXPECT_EQ(a.Expect<msg::CreateObject>().owner, 2);
  b.Send(msg::Stream{0, 2001, 1, {Value(NetVector3{4, 5, 6})}}, Channel::Unreliable);
  ASSERT_TRUE(Receives(a, 1));
  msg::Stream stream = a.Expect<msg::Stream>();
  EXPECT_EQ(stream.sender, 2);
  EXPECT_EQ(stream.values.at(0).AsVector3(), (NetVector3{4, 5, 6}));

  b.transport->Close(b.link);
  // Bob's link closes without a LeaveRoom, so the server has to tidy up for him: first his object
  // is destroyed, then his leave is told, with Ann still master.
  ASSERT_TRUE(Receives(a, 2));
  EXPECT_EQ(a.Expect<msg::DestroyObject>().viewId, 2001);
  msg::PlayerLeft left = a.Expect<msg::PlayerLeft>();
  EXPECT_EQ(left.actor, 2);
  EXPECT_EQ(left.masterActor, 1);
  EXPECT_TRUE(PumpUntil([&] { return server->Counters().players == 1; }));
}

TEST_P(EnetRoomServerTest, AHostileMemberWithinTheLimitsLeavesTheOthersServed) {
  ScriptedClient& attacker = Connect();
  ScriptedClient& browser = Connect();
  ScriptedClient& joiner = Connect();
  for (ScriptedClient* client : {&attacker, &browser, &joiner}) client->Send(msg::Hello{"redline", "1.0", "eu", ""});
  ASSERT_TRUE(Receives(attacker, 1) && Receives(browser, 1) && Receives(joiner, 1));
  for (ScriptedClient* client : {&attacker, &browser, &joiner}) client->Clear();
  browser.Send(msg::JoinLobby{});
  attacker.Send(msg::JoinOrCreateRoom{"R", RoomSettings{8, true, true, {{"mode", Value("Race")}}, {"mode"}}, {}});
  ASSERT_TRUE(Receives(attacker, 1));
  attacker.Clear();
  attacker.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});

  // Each of these is within what a packet and the rate limit allow.
  const ValueArray nulls(4000, Value());
  for (int i = 0; i < 60; ++i) {
    attacker.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, {Value(nulls)}});
  }
  attacker.Send(msg::RoomProperties{0, {{"mode", Value(std::string(16000, 'm'))}}, {}, {}});
  attacker.Send(msg::PlayerProperties{0, {{"p", Value(std::string(16000, 'p'))}}});
  attacker.Send(msg::RemoteCall{0, 1001, "ReceiveMessage", RemoteTarget::AllBuffered, {Value("a"), Value("b")}});
  // 3e38 is close to the largest float, about 3.4e38, but still finite.
  attacker.Send(msg::Stream{0, 1001, 1, {Value(NetVector3{3e38f, 0, 0})}}, Channel::Unreliable);
  auto refusals = [&] {
    return std::count_if(attacker.inbox.begin(), attacker.inbox.end(),
                         [](const Message& m) { return std::holds_alternative<msg::OperationFailed>(m); });
  };
  // 60 calls of 4 KB against 128 KiB a sender: about half are refused, then the other three.
  ASSERT_TRUE(PumpUntil([&] { return refusals() >= 30; }));

  const Room* room = server->FindRoom("redline", "1.0", "eu", "R");
  ASSERT_NE(room, nullptr);
  EXPECT_LE(room->Cache().BytesFrom(1), ServerOptions{}.maxCacheBytesPerSender);
  // The 16,000-character mode must be refused whole, with the old value left in place.
  EXPECT_EQ(room->Options().properties.at("mode"), Value("Race"));

  // The others are served: a joiner gets in with the bounded cache, the lobby sees the room.
  joiner.Send(msg::JoinRoom{"R", {}});
  // Read after the join is sent but before the next pump, so the server has not handled it yet and
  // this is the cache the joiner will be replayed.
  size_t replay = room->Cache().Entries().size();
  ASSERT_TRUE(Receives(joiner, 1 + replay));
  EXPECT_EQ(joiner.Expect<msg::RoomJoined>().room.players.size(), 2u);
  bool listed = false;
  ASSERT_TRUE(PumpUntil([&] {
    for (const Message& message : browser.inbox) {
      if (const auto* list = std::get_if<msg::RoomList>(&message)) {
        // The inbox may also hold older lists showing the room with one player, so the search goes
        // on until an entry has both the name and the count of 2.
        for (const RoomListEntry& entry : list->rooms) listed |= entry.name == "R" && entry.playerCount == 2;
      }
    }
    return listed;
  }));
}

// Runs each TEST_P of the fixture twice, under the names OneHost and Sharded3. GoogleTest joins
// tests and values when it starts up, so the TEST_P tests further down are included too.
INSTANTIATE_TEST_SUITE_P(Hosts, EnetRoomServerTest, ::testing::Values(size_t{0}, size_t{3}),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return info.param == 0 ? std::string("OneHost") : "Sharded" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace redline

namespace redline {
namespace {

TEST_P(EnetRoomServerTest, SilentLinksAndLinksPastTheAddressBoundAreClosedWithACause) {
  ServerOptions options;
  options.helloTimeout = 0.5;
  options.maxLinksPerAddress = 2;  // every client here comes from 127.0.0.1
  // The limits are given at construction, so a server with tight ones takes the place of the one
  // from SetUp before a client connects.
  server = std::make_unique<RoomServer>(*serverTransport, options);
  ScriptedClient& silent = Connect();
  ScriptedClient& speaker = Connect();
  speaker.Send(msg::Hello{"redline", "1.0", "eu", ""});
  ASSERT_TRUE(Receives(speaker, 1));
  speaker.Expect<msg::Welcome>();
  // The third link from one address, with two allowed. The transport still accepts it, so Connect
  // succeeds; the refusal arrives as a message with its cause.
  ScriptedClient& third = Connect();
  ASSERT_TRUE(Receives(third, 1));
  EXPECT_EQ(third.Expect<msg::Disconnect>().cause, DisconnectCause::ServerFull);
  // The half second without a Hello passes after 500 rounds, well inside the 2000 that one wait
  // allows.
  ASSERT_TRUE(Receives(silent, 1));
  EXPECT_EQ(silent.Expect<msg::Disconnect>().cause, DisconnectCause::ClientTimeout);
  ASSERT_TRUE(PumpUntil([&] { return silent.disconnected && third.disconnected; }));

  // Their slots are free again, and the player who spoke in time is kept.
  ScriptedClient& later = Connect();
  later.Send(msg::Hello{"redline", "1.0", "eu", ""});
  ASSERT_TRUE(Receives(later, 1));
  later.Expect<msg::Welcome>();
  EXPECT_FALSE(speaker.disconnected);
}

TEST_P(EnetRoomServerTest, AFloodOverTheRateLimitIsAnsweredAndItsLeaveStillLeaves) {
  ScriptedClient& a = Connect();
  ScriptedClient& b = Connect();
  for (ScriptedClient* member : {&a, &b}) {
    member->Send(msg::Hello{"redline", "1.0", "eu", ""});
    member->Send(msg::JoinOrCreateRoom{"R", {}, {}});
  }
  // Welcome and RoomJoined each, and PlayerJoined to whichever joined first.
  ASSERT_TRUE(PumpUntil([&] { return a.inbox.size() + b.inbox.size() >= 5; }));
  a.Clear();
  b.Clear();
  constexpr int Flood = 600;
  // Nothing is pumped while these are sent, so server time stands still and they come as a burst.
  for (int i = 0; i < Flood; ++i) a.Send(msg::RoomProperties{0, {{"lap", Value(int32_t{i})}}, std::nullopt, std::nullopt});
  a.Send(msg::LeaveRoom{});
  // The leave was sent last on the same ordered channel. Once RoomLeft is the newest message, the
  // refusals before it have arrived and the rest of the inbox can be counted.
  ASSERT_TRUE(PumpUntil([&] { return !a.inbox.empty() && std::holds_alternative<msg::RoomLeft>(a.inbox.back()); }));
  size_t refused = a.inbox.size() - 1;
  ASSERT_TRUE(PumpUntil([&] {
    return !b.inbox.empty() && std::holds_alternative<msg::PlayerLeft>(b.inbox.back());
  }));
  EXPECT_GT(refused, 0u);
  // With 400 refusals, for example, b must hold 200 changes and the PlayerLeft: 400 + (201 - 1) =
  // 600. A change lost in silence, or both relayed and refused, would break the sum.
  EXPECT_EQ(refused + (b.inbox.size() - 1), size_t{Flood}) << "each change is either relayed or answered";
}

TEST_P(EnetRoomServerTest, AnUploadPastThePacketLimitIsRefusedByEnetAndOthersAreServed) {
  // A hostile client on ENet's own limits, which let a packet grow to 32 MiB.
  ENetHost* hostile = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(hostile, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(hostile, &address, 2, 0);
  bool up = false;
  // This host is not among the fixture's clients and ENet works only while a host is serviced, so
  // each wait below calls this too. A timeout of 0 never blocks, and the receiver has to destroy
  // the packets it gets.
  auto serviceHostile = [&] {
    ENetEvent event;
    while (enet_host_service(hostile, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) up = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  };
  ASSERT_TRUE(PumpUntil([&] {
    serviceHostile();
    return up;
  }));
  std::vector<uint8_t> upload(1024 * 1024, 7);
  ENetPacket* big = enet_packet_create(upload.data(), upload.size(), ENET_PACKET_FLAG_RELIABLE);
  // Success only means the packet is queued. ENet owns it from here on, so the test must not free
  // it.
  ASSERT_EQ(enet_peer_send(peer, 0, big), 0);

  ScriptedClient& honest = Connect();
  honest.Send(msg::Hello{"redline", "1.0", "eu", ""});
  honest.Send(msg::JoinOrCreateRoom{"R", {}, {}});
  ASSERT_TRUE(PumpUntil([&] {
    serviceHostile();
    return honest.inbox.size() >= 2;
  }));
  honest.Expect<msg::Welcome>();
  honest.Expect<msg::RoomJoined>();
  // The result is ignored on purpose: this only lets the server clock pass 1500 rounds, so the
  // upload has time to come through if it ever could.
  PumpUntil([&] {
    serviceHostile();
    return serverTime > 1500;
  });
  // Never put together: the server got nothing of it to drop.
  EXPECT_EQ(server->Counters().malformedDropped, 0u);
  // The two are the honest client's Hello and its room request.
  EXPECT_EQ(server->Counters().messagesIn, 2u);
  enet_peer_reset(peer);
  enet_host_destroy(hostile);
}

TEST(EnetTransport, OnePacketGoesToEveryOpenLinkGivenAndNowhereElse) {
  auto server = EnetTransport::Listen("127.0.0.1", 0, 8);
  ASSERT_NE(server, nullptr);
  std::vector<std::unique_ptr<EnetTransport>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(EnetTransport::CreateClient());
    ASSERT_TRUE(clients.back()->Connect("127.0.0.1", server->Port()).has_value());
  }
  std::vector<LinkId> links;
  // The three handshakes run side by side, and each needs its client polled to move on. Links are
  // stored as they arrive, which need not be the order of the clients.
  for (int tries = 0; tries < 500 && links.size() < 3; ++tries) {
    for (auto& client : clients) while (client->Poll()) {}
    server->Wait(2);
    while (auto event = server->Poll())
      if (event->type == TransportEvent::Type::Connected) links.push_back(event->link);
  }
  ASSERT_EQ(links.size(), 3u);
  server->Close(links[2]);
  // A closing link, an unknown one and none at all take nothing (and leak nothing).
  const std::vector<uint8_t> packet{7, 8, 9};
  EXPECT_EQ(server->SendToEach(std::vector<LinkId>{links[2], 999}, Channel::Reliable, packet), 0u);
  EXPECT_EQ(server->SendToEach({}, Channel::Reliable, packet), 0u);
  // Three links are given but the last is closing, so the count returned is 2.
  EXPECT_EQ(server->SendToEach(std::vector<LinkId>{links[0], links[1], links[2]}, Channel::Reliable, packet), 2u);
  server->Flush();
  int received = 0;
  for (int tries = 0; tries < 500 && received < 2; ++tries) {
    for (auto& client : clients) {
      client->Wait(1);
      while (auto event = client->Poll()) {
        if (event->type != TransportEvent::Type::Received) continue;
        EXPECT_EQ(event->data, packet);
        ++received;
      }
    }
    // The server still has to be polled so that ENet can take in acknowledgements; the events
    // themselves are not needed.
    while (server->Poll()) {}
  }
  EXPECT_EQ(received, 2);
}

TEST(EnetTransport, ClosingALinkStillBeingSetUpIsReported) {
  auto client = EnetTransport::CreateClient();
  ASSERT_NE(client, nullptr);
  std::optional<LinkId> link = client->Connect("127.0.0.1", 9);
  ASSERT_TRUE(link.has_value());
  client->Close(*link);
  // No network round lies between Close and this Poll: the end of the link must be reported from
  // the client's own side, or a caller waiting on the link would never hear of it.
  std::optional<TransportEvent> event = client->Poll();
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->type, TransportEvent::Type::Disconnected);
  EXPECT_EQ(event->link, *link);
  EXPECT_FALSE(client->Send(*link, Channel::Reliable, std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace redline
