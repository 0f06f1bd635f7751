/*
 * Runs twelve ENet clients against a server of three shards over real UDP on the local machine.
 * SetUp connects the clients and has each send its index, so that linkOf can translate a client
 * into its server-side link. The tests then send or close, and PumpUntil moves the traffic and
 * files what it polls into the fixture's containers, which the checks read. Nothing shows up there
 * unless the loop runs after the action. The last test stands outside the fixture and drives its
 * own small server and client.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "net/transport/EnetTransport.h"
#include "net/transport/ShardedEnetTransport.h"

namespace redline {
namespace {

// A listening transport of three shards on one port and a dozen ENet clients, each on its own
// port, so the kernel spreads them over the shards. Waits are bounded by rounds.
class ShardedEnetTransportTest : public ::testing::Test {
 protected:
  // The index travels as one byte and is the key of linkOf, so the count must not pass 256.
  static constexpr int Clients = 12;

  void SetUp() override {
    server = ShardedEnetTransport::Listen("127.0.0.1", 0, 3, 64);
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->ShardCount(), 3u);
    for (int i = 0; i < Clients; ++i) {
      clients.push_back(EnetTransport::CreateClient());
      std::optional<LinkId> link = clients.back()->Connect("127.0.0.1", server->Port());
      ASSERT_TRUE(link.has_value());
      clientLinks.push_back(*link);
    }
    received.resize(Clients);
    clientDown.resize(Clients);
    // A Connected event names a link but not the client behind it, so all links come up first and
    // the one-byte greetings then sort them out.
    ASSERT_TRUE(PumpUntil([&] { return serverLinks.size() == Clients; }));
    // Each client says who it is, so its server-side link is known.
    for (int i = 0; i < Clients; ++i) clients[i]->Send(clientLinks[i], Channel::Reliable, std::vector<uint8_t>{uint8_t(i)});
    ASSERT_TRUE(PumpUntil([&] { return linkOf.size() == Clients; }));
  }

  // Steps every client and the server until done() holds; false after the bound.
  bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
    for (int round = 0; round < rounds; ++round) {
      for (int i = 0; i < Clients; ++i) {
        clients[i]->Flush();
        while (auto event = clients[i]->Poll()) {
          if (event->type == TransportEvent::Type::Received) received[i].push_back(event->data);
          if (event->type == TransportEvent::Type::Disconnected) clientDown[i] = true;
        }
      }
      // The wait paces the loop, so the bound on rounds leaves real time for the datagrams to
      // travel.
      server->Wait(1);
      while (auto event = server->Poll()) {
        if (event->type == TransportEvent::Type::Connected) serverLinks.insert(event->link);
        if (event->type == TransportEvent::Type::Disconnected) ++serverDown[event->link];
        // Only the first one-byte packet with a given value sets the mapping; a later one cannot
        // move a client to another link.
        if (event->type == TransportEvent::Type::Received && event->data.size() == 1 && !linkOf.contains(event->data[0]))
          linkOf[event->data[0]] = event->link;
      }
      // Checked after the round, so at least one round runs even when the condition already holds.
      if (done()) return true;
    }
    return false;
  }

  // Anything more that was going to arrive arrives in these rounds.
  void Settle() { PumpUntil([] { return false; }, 100); }

  std::unique_ptr<ShardedEnetTransport> server;
  std::vector<std::unique_ptr<EnetTransport>> clients;
  std::vector<LinkId> clientLinks;
  std::set<LinkId> serverLinks;
  std::map<uint8_t, LinkId> linkOf;  // client index to its link on the server
  // A count for each link rather than a set, so a link reported down twice shows as 2.
  std::map<LinkId, int> serverDown;
  std::vector<std::vector<std::vector<uint8_t>>> received;
  std::vector<bool> clientDown;
};

TEST_F(ShardedEnetTransportTest, LinksAreDistinctAndSpreadOverTheShards) {
  std::set<LinkId> shardsUsed;
  // The low two bits are taken as the shard: links 4, 5 and 9 would give 0, 1 and 1, two shards.
  // The kernel does the spreading, so the test asks for more than one shard and not for all three.
  for (LinkId link : serverLinks) shardsUsed.insert(link & 3);
  EXPECT_GT(shardsUsed.size(), 1u);
  std::set<LinkId> distinct;
  for (auto& [client, link] : linkOf) distinct.insert(link);
  EXPECT_EQ(distinct.size(), size_t(Clients));
}

TEST_F(ShardedEnetTransportTest, OnePacketToLinksOfEveryShardReachesEachOnceAndNoOneElse) {
  std::vector<LinkId> to;
  for (int i = 0; i < Clients; i += 2) to.push_back(linkOf[uint8_t(i)]);
  to.push_back(999'999);  // unknown: taken by nobody
  const std::vector<uint8_t> packet{4, 5, 6, 7};
  // Seven links go in, six of even clients and one unknown, and the count of those taken is 6.
  EXPECT_EQ(server->SendToEach(to, Channel::Reliable, packet), size_t(Clients / 2));
  // Client 1 is not in the list, so its one packet can come only from this call.
  EXPECT_TRUE(server->Send(linkOf[1], Channel::Unreliable, packet));
  EXPECT_FALSE(server->Send(999'999, Channel::Reliable, packet));
  server->Flush();
  auto addressed = [](int client) { return client % 2 == 0 || client == 1; };
  ASSERT_TRUE(PumpUntil([&] {
    for (int i = 0; i < Clients; ++i) {
      if (addressed(i) && received[i].empty()) return false;
    }
    return true;
  }));
  // The wait above ends at the first arrivals; a duplicate or a packet to the wrong client could
  // still be under way.
  Settle();
  for (int i = 0; i < Clients; ++i) {
    const size_t expected = addressed(i) ? 1 : 0;
    ASSERT_EQ(received[i].size(), expected) << "client " << i;
    if (expected == 1) {
      EXPECT_EQ(received[i].front(), packet);
    }
  }
}

TEST_F(ShardedEnetTransportTest, ClosingOnEitherSideReportsEachLinkDownOnce) {
  const LinkId closedHere = linkOf[0], closedThere = linkOf[5];
  // The reliable packet queued before the close still arrives.
  server->Send(closedHere, Channel::Reliable, std::vector<uint8_t>{42});
  server->Close(closedHere);
  // The second close must add no second report, which the count of 1 below checks.
  server->Close(closedHere);
  EXPECT_FALSE(server->Send(closedHere, Channel::Reliable, std::vector<uint8_t>{1}));
  clients[5]->Close(clientLinks[5]);
  ASSERT_TRUE(PumpUntil([&] { return clientDown[0] && serverDown.contains(closedHere) && serverDown.contains(closedThere); }));
  Settle();
  EXPECT_EQ(serverDown[closedHere], 1);
  EXPECT_EQ(serverDown[closedThere], 1);
  // Two entries in all: closing these links took none of the other ten down.
  EXPECT_EQ(serverDown.size(), 2u);
  ASSERT_EQ(received[0].size(), 1u);
  EXPECT_EQ(received[0].front(), std::vector<uint8_t>{42});
  EXPECT_FALSE(server->Send(closedThere, Channel::Reliable, std::vector<uint8_t>{1}));
}

TEST(ShardedEnetTransport, StoppingClosesEveryLinkAndABusyPortIsRefused) {
  auto server = ShardedEnetTransport::Listen("127.0.0.1", 0, 2, 8);
  ASSERT_NE(server, nullptr);
  // Only the shards of one transport share a port.
  EXPECT_EQ(EnetTransport::Listen("127.0.0.1", server->Port(), 8), nullptr);
  auto client = EnetTransport::CreateClient();
  std::optional<LinkId> link = client->Connect("127.0.0.1", server->Port());
  ASSERT_TRUE(link.has_value());
  bool up = false;
  for (int round = 0; round < 2000 && !up; ++round) {
    client->Wait(1);
    while (auto event = client->Poll()) up = up || event->type == TransportEvent::Type::Connected;
    server->Wait(0);
    // The events themselves do not matter here; polling lets the server take part in the
    // handshake.
    while (server->Poll()) {
    }
  }
  ASSERT_TRUE(up);
  // Destroying the server is the stop under test. Nothing polls it afterwards, so only the
  // client's loop runs on.
  server.reset();
  bool down = false;
  for (int round = 0; round < 2000 && !down; ++round) {
    client->Wait(1);
    while (auto event = client->Poll()) down = down || event->type == TransportEvent::Type::Disconnected;
  }
  EXPECT_TRUE(down);
}

}  // namespace
}  // namespace redline
