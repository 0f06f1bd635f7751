/*
 * Checks the bounds a server puts on links and traffic, and how a room treats messages that cross
 * a scene load or outlive their sender. The tests script several clients, let them send within one
 * frame where order or rate matters, and then compare the replies with the server's counters, the
 * room and what a late joiner is sent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RoomServerFixture.h"

namespace redline {
namespace {

// Steps of the fixture's 0.01 s that cover a span of seconds.
int StepsFor(double seconds) { return static_cast<int>(seconds * 100) + 2; }

TEST_F(RoomServerTest, LinksThatNeverSayHelloAreClosedAndFreeTheirSlots) {
  std::vector<ScriptedClient*> silent;
  // Sixteen links take the sixteen slots without a word, so a link holds its slot before its
  // hello.
  for (size_t i = 0; i < Options().maxClients; ++i) silent.push_back(&Open());
  ScriptedClient& early = Open();
  EXPECT_EQ(early.Expect<msg::Disconnect>().cause, DisconnectCause::ServerFull);

  ScriptedClient* punctual = silent.back();
  // The options leave helloTimeout at its default, which is why a default ServerOptions is read
  // here. The last link speaks about a second before its time is up; the 102 frames after it take
  // the silent ones past theirs.
  Step(StepsFor(ServerOptions{}.helloTimeout - 1));
  punctual->Send(msg::Hello{"redline", "1.0", "eu", ""});
  Step(StepsFor(1));
  punctual->Expect<msg::Welcome>();
  EXPECT_FALSE(punctual->disconnected);
  silent.pop_back();
  for (ScriptedClient* link : silent) {
    EXPECT_EQ(link->Expect<msg::Disconnect>().cause, DisconnectCause::ClientTimeout);
    EXPECT_TRUE(link->disconnected);
  }
  // The slots are free again, and a player that spoke in time is kept for good.
  Member("R");
  Step(StepsFor(ServerOptions{}.helloTimeout));
  // The punctual client, which is in no room, and the member just made.
  EXPECT_EQ(server.Counters().players, 2u);
  EXPECT_FALSE(punctual->disconnected);
}

class AddressBoundRoomServerTest : public RoomServerTest {
 protected:
  AddressBoundRoomServerTest() : RoomServerTest(TwoPerAddress()) {}

  static ServerOptions TwoPerAddress() {
    ServerOptions options = Options();
    options.maxLinksPerAddress = 2;
    return options;
  }

  ScriptedClient& Greeted(const std::string& address) {
    ScriptedClient& client = Open(address);
    client.Send(msg::Hello{"redline", "1.0", "eu", ""});
    Step();
    return client;
  }
};

TEST_F(AddressBoundRoomServerTest, LinksFromOneAddressAreBoundedAndCountedUntilTheyClose) {
  const std::string nat = "198.51.100.7";
  ScriptedClient& first = Greeted(nat);
  ScriptedClient& second = Greeted(nat);
  ScriptedClient& third = Greeted(nat);
  first.Expect<msg::Welcome>();
  second.Expect<msg::Welcome>();
  EXPECT_EQ(third.Expect<msg::Disconnect>().cause, DisconnectCause::ServerFull);
  EXPECT_TRUE(third.disconnected);
  // Other addresses are not affected.
  Member("R");

  first.Send(msg::Disconnect{DisconnectCause::ClientDisconnect});
  Step();
  Greeted(nat).Expect<msg::Welcome>();
  // The second link, the member from elsewhere and the link that took the first one's place.
  EXPECT_EQ(server.Counters().players, 3u);
}

TEST_F(RoomServerTest, EveryReliableOperationOverTheRateLimitIsAnsweredAndALeaveStillLeaves) {
  ScriptedClient& a = Member("R");
  ScriptedClient& b = Member("R");
  ClearAll();
  // The whole flood is sent before one Step, so the limit has a single frame to refill and some of
  // the changes must be refused.
  const int flood = static_cast<int>(Options().messageBurst) + 50;
  for (int i = 0; i < flood; ++i) {
    a.Send(msg::RoomProperties{0, {{"lap", Value(int32_t{i})}}, std::nullopt, std::nullopt});
  }
  a.Send(msg::LeaveRoom{});
  Step();

  size_t refused = 0;
  a.Drain();
  ASSERT_FALSE(a.inbox.empty());
  EXPECT_TRUE(std::holds_alternative<msg::RoomLeft>(a.inbox.back())) << "the leave is answered last";
  a.inbox.pop_back();
  for (const Message& answer : a.inbox) {
    const auto* failed = std::get_if<msg::OperationFailed>(&answer);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->operation, MessageKind::RoomProperties);
    EXPECT_EQ(failed->code, FailureCode::RateLimited);
    ++refused;
  }
  // b is sent one message per accepted change, so its count and the refusals have to add up to the
  // flood: a change is neither lost nor answered twice.
  std::vector<MessageKind> relayed = b.Kinds();
  size_t accepted = std::count(relayed.begin(), relayed.end(), MessageKind::RoomProperties);
  EXPECT_GT(refused, 0u);
  EXPECT_EQ(refused + accepted, static_cast<size_t>(flood));
  EXPECT_EQ(relayed.back(), MessageKind::PlayerLeft);
  EXPECT_EQ(FindRoom("R")->PlayerCount(), 1u);
}

TEST_F(RoomServerTest, ACreationMadeBeforeTheMastersLoadIsRefusedAndNeverReachesAnyone) {
  ScriptedClient& master = Member("R");
  ScriptedClient& b = Member("R");
  ClearAll();
  // b's creation crosses the master's load on the way: b made it in the old scene.
  master.Send(msg::LoadScene{0, "Race", 0});
  b.Send(msg::CreateObject{0, {2001}, "Car", {}, {}, 0, Value(), 0});
  Step();
  EXPECT_EQ(b.Expect<msg::LoadScene>().loadCounter, 1u);
  msg::OperationFailed refused = b.Expect<msg::OperationFailed>();
  EXPECT_EQ(refused.operation, MessageKind::CreateObject);
  EXPECT_EQ(refused.code, FailureCode::NotAllowedInState);
  EXPECT_TRUE(master.Kinds().empty());

  // The last field names the scene load the creation was made in: 0 was stale after the load
  // raised the counter to 1, and 1 now passes.
  b.Send(msg::CreateObject{0, {2002}, "Car", {}, {}, 0, Value(), 1});
  Step();
  EXPECT_EQ(master.Expect<msg::CreateObject>().viewIds.front(), 2002);
  ScriptedClient& late = Connect();
  late.Send(msg::JoinRoom{"R", {}});
  Step();
  late.Expect<msg::RoomJoined>();
  EXPECT_EQ(late.Expect<msg::CreateObject>().viewIds.front(), 2002);
  EXPECT_TRUE(late.Kinds().empty());
}

TEST_F(RoomServerTest, BufferedCallsToSceneObjectsStayWithTheRoomWhenTheirSenderLeaves) {
  ScriptedClient& master = Member("R");
  Member("R");
  master.Send(msg::CreateObject{0, {1001}, "Car", {}, {}, 0, Value()});
  master.Send(msg::RemoteCall{0, 1001, "SetPlayerId", RemoteTarget::AllBuffered, {}});
  // View 5 belongs to the scene and not to the leaver, so this call outlives its sender, while the
  // call to 1001 goes with the car.
  master.Send(msg::RemoteCall{0, 5, "StartIntroCamera", RemoteTarget::AllBuffered, {}});
  Step();
  master.Send(msg::LeaveRoom{});
  Step();
  ScriptedClient& late = Connect();
  late.Send(msg::JoinRoom{"R", {}});
  Step();
  late.Expect<msg::RoomJoined>();
  msg::RemoteCall kept = late.Expect<msg::RemoteCall>();
  EXPECT_EQ(kept.method, "StartIntroCamera");
  EXPECT_EQ(kept.sender, 1);
  EXPECT_TRUE(late.Kinds().empty()) << "the leaver's car and the calls to it are gone";
}

}  // namespace
}  // namespace redline
