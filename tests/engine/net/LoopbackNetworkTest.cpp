/*
 * Pins down how the in-memory network treats delay, loss, pause, close and sever, in virtual time
 * that moves only through Advance. Each test sends one-byte packets from one end and compares what
 * Heard reads at the other end as a string, so order and absence show in a single comparison.
 */
#include <gtest/gtest.h>

#include "net/transport/LoopbackNetwork.h"

namespace redline {
namespace {

// The tag is the whole packet, and Heard turns it back into one character.
std::vector<uint8_t> Bytes(uint8_t tag) { return {tag}; }

// What an endpoint has received so far: packet tags, with 'C' and 'D' for link up and down.
std::string Heard(Transport& endpoint) {
  std::string heard;
  // Polls until the queue is empty, so each call returns only what came since the last one. A bare
  // call is used to discard the events of the connection.
  while (auto event = endpoint.Poll()) {
    switch (event->type) {
      case TransportEvent::Type::Connected:
        heard += 'C';
        break;
      case TransportEvent::Type::Disconnected:
        // A link that timed out gives 'T', one that was closed gives 'D'.
        heard += event->timedOut ? 'T' : 'D';
        break;
      case TransportEvent::Type::Received:
        heard += static_cast<char>(event->data.at(0));
        break;
    }
  }
  return heard;
}

class LoopbackNetworkTest : public ::testing::Test {
 protected:
  // Initialised in this order: the server must be listening before the client connects, or the
  // link would time out.
  LoopbackNetwork network{7};
  LoopbackEndpoint& server = network.Listen();
  LoopbackEndpoint& client = network.CreateClient();
  LinkId link = client.Connect();
};

// Client to server takes 0.05 s, the other way 0.02 s. At 0.021 s x has arrived and a has not. b
// is then sent with no delay, but waits behind a, which is due at 0.05 s; at 0.052 s both are
// there.
TEST_F(LoopbackNetworkTest, DelaysAreKeptPerDirectionAndReliableOrderSurvivesADelayChange) {
  network.SetDelay(link, 0.05, 0.02);
  // The client's Connected waited for the round trip that was in place when it connected: none.
  EXPECT_EQ(Heard(server), "C");
  EXPECT_EQ(Heard(client), "C");
  client.Send(link, Channel::Reliable, Bytes('a'));
  server.Send(link, Channel::Reliable, Bytes('x'));
  network.Advance(0.019);
  EXPECT_EQ(Heard(client), "");
  network.Advance(0.002);
  EXPECT_EQ(Heard(client), "x");
  EXPECT_EQ(Heard(server), "");
  network.SetDelay(link, 0.0, 0.0);
  client.Send(link, Channel::Reliable, Bytes('b'));
  network.Advance(0.001);
  EXPECT_EQ(Heard(server), "") << "b may not overtake a";
  network.Advance(0.03);
  EXPECT_EQ(Heard(server), "ab");
}

TEST_F(LoopbackNetworkTest, LossHitsOnlyTheUnreliableChannel) {
  Heard(server);
  network.SetLoss(link, 1.0);
  client.Send(link, Channel::Unreliable, Bytes('u'));
  client.Send(link, Channel::Reliable, Bytes('r'));
  EXPECT_EQ(Heard(server), "r");
  network.SetLoss(link, 0.5);
  int arrived = 0;
  for (int i = 0; i < 1000; ++i) {
    client.Send(link, Channel::Unreliable, Bytes('u'));
    arrived += static_cast<int>(Heard(server).size());
  }
  // About 500 of 1000 are expected with a standard deviation near 16, so the bounds lie six
  // deviations away.
  EXPECT_GT(arrived, 400);
  EXPECT_LT(arrived, 600);
}

TEST_F(LoopbackNetworkTest, PauseHoldsReliablePacketsAndDropsUnreliableOnes) {
  Heard(server);
  Heard(client);
  network.SetPaused(link, true);
  client.Send(link, Channel::Reliable, Bytes('r'));
  client.Send(link, Channel::Unreliable, Bytes('u'));
  server.Send(link, Channel::Reliable, Bytes('s'));
  network.Advance(1);
  EXPECT_EQ(Heard(server), "");
  EXPECT_EQ(Heard(client), "");
  network.SetPaused(link, false);
  // The held packet comes out as soon as the pause ends, with no Advance in between.
  EXPECT_EQ(Heard(server), "r");
  EXPECT_EQ(Heard(client), "s");
}

TEST_F(LoopbackNetworkTest, CloseArrivesAfterQueuedPacketsAndSeverTimesBothEndsOut) {
  Heard(server);
  Heard(client);
  network.SetDelay(link, 0.01, 0.01);
  client.Send(link, Channel::Reliable, Bytes('a'));
  client.Close(link);
  // The closing end hears of it at once; the other end first gets the packet that was still on its
  // way.
  EXPECT_EQ(Heard(client), "D");
  EXPECT_FALSE(client.Send(link, Channel::Reliable, Bytes('b')));
  network.Advance(0.01);
  EXPECT_EQ(Heard(server), "aD");

  LinkId second = client.Connect();
  Heard(server);
  Heard(client);
  server.Send(second, Channel::Reliable, Bytes('z'));
  network.Sever(second);
  // Unlike a close, a sever discards what is under way: z is never heard.
  EXPECT_EQ(Heard(server), "T");
  EXPECT_EQ(Heard(client), "T");
}

TEST(LoopbackNetwork, ConnectingWithNobodyListeningFails) {
  LoopbackNetwork network;
  LoopbackEndpoint& client = network.CreateClient();
  client.Connect();
  EXPECT_EQ(Heard(client), "T");
}

}  // namespace
}  // namespace redline
