/*
 * Checks that the wire codecs give back exactly what they were given and refuse bytes that break
 * the format. Single values go through ValueCodec, whole messages through MessageCodec, and
 * EveryKind supplies one nested value that the value, message and random-input tests share. Packet
 * and Nested lay out raw bytes by hand, so a test can damage a chosen byte without going through
 * the encoder. The random test joins both halves: whatever decodes has to encode to a form that
 * stays the same from then on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "net/protocol/ByteWriter.h"
#include "net/protocol/MessageCodec.h"
#include "net/protocol/ValueCodec.h"
#include "net/protocol/WireLimits.h"

namespace redline {
namespace {

// Puts a null inside a map, an empty array, non-ASCII text and an integer too big for 32 bits (1
// << 40) into one value, so a single equality check covers them all. Each call builds it anew, so
// tests compare two separate builds.
Value EveryKind() {
  ValueMap inner{{"b", Value(false)}, {"none", Value()}};
  return Value(ValueArray{Value(true), Value(int32_t{-7}), Value(int64_t{1} << 40), Value(1.5f), Value(-2.25),
                          Value("héllo"), Value(NetVector3{1, 2, 3}), Value(NetQuaternion{0, 0.5f, 0, 0.5f}),
                          Value(std::move(inner)), Value(ValueArray{})});
}

// A failed decode is recorded here and then replaced by a Ping, so the caller's comparison fails
// as well and no empty optional is dereferenced.
Message RoundTrip(const Message& message) {
  std::optional<Message> decoded = MessageCodec::Decode(MessageCodec::Encode(message));
  EXPECT_TRUE(decoded.has_value());
  return decoded.value_or(msg::Ping{});
}

TEST(ValueCodec, EveryTypeSurvivesARoundTripWithItsType) {
  ByteWriter out;
  ValueCodec::Write(out, EveryKind());
  ByteReader in(out.Bytes());
  Value back;
  ASSERT_TRUE(ValueCodec::Read(in, back));
  // A reader could recover the right value and still leave bytes behind; inside a packet that
  // would shift each field that follows.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back, EveryKind());
  // Typed: an int32 7 is not an int64 7, which random-join filters rely on.
  EXPECT_FALSE(Value(int32_t{7}) == Value(int64_t{7}));
}

TEST(ValueCodec, FloatsKeepTheirBitsIncludingNonFinite) {
  for (double v : {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
    ByteWriter out;
    ValueCodec::Write(out, Value(v));
    ByteReader in(out.Bytes());
    Value back;
    ASSERT_TRUE(ValueCodec::Read(in, back));
    // 0.0 == -0.0 holds, so the comparison below cannot see a lost sign. NaN is left out of the
    // loop because it never equals itself.
    EXPECT_EQ(std::signbit(back.AsFloat64()), std::signbit(v));
    EXPECT_EQ(back.AsFloat64(), v);
  }
  // The check has to look inside: one NaN component in a vector, or one infinity next to a finite
  // array element, makes the whole value non-finite.
  EXPECT_FALSE(Value(NetVector3{0, std::numeric_limits<float>::quiet_NaN(), 0}).IsFinite());
  EXPECT_FALSE(Value(ValueArray{Value(1.0f), Value(std::numeric_limits<double>::infinity())}).IsFinite());
}

TEST(MessageCodec, MessagesRoundTrip) {
  RoomSnapshot room;
  room.name = "Room_Race";
  room.options = RoomSettings{8, false, true, {{"mode", Value("Mode1")}}, {"mode"}};
  room.players = {PlayerInfo{1, "ann", {{"Finished", Value(true)}}}, PlayerInfo{3, "", {}}};
  room.masterActor = 1;
  room.localActor = 3;
  room.scene = "Arena";
  room.sceneLoad = 2;
  // Filled and empty collections, null values and absent optionals are mixed on purpose: a field
  // that is skipped or read out of order then shows up as inequality.
  std::vector<Message> messages = {
      msg::Hello{"redline", "1.0", "auto", "ann"},
      msg::Welcome{"eu", 12.5},
      msg::Disconnect{DisconnectCause::VersionMismatch},
      msg::RoomList{true, false, {RoomListEntry{"a", 2, 4, true, true, false, {{"mode", Value("Mode2")}}},
                     RoomListEntry{"b", 0, 0, false, false, true, {}}}},
      msg::JoinRandomRoom{{{"mode", Value("Mode1")}}, 4, {{"x", Value(int32_t{1})}}},
      msg::RoomJoined{true, room},
      msg::OperationFailed{MessageKind::JoinOrCreateRoom, FailureCode::RoomClosed, "closed"},
      msg::PlayerLeft{2, 3},
      msg::RoomProperties{1, {{"k", Value()}}, false, std::nullopt},
      msg::CreateObject{2, {2001, 2002}, "PowerCar", {1, 2, 3}, {0, 1, 0, 0}, 0, EveryKind()},
      msg::RemoteCall{2, 2001, "TakeDamage", RemoteTarget::AllBuffered, {Value(int32_t{10})}, 4.0},
      msg::Stream{2, 2001, 77, {Value(NetVector3{}), Value(NetQuaternion{})}},
      msg::Event{1, 199, EveryKind(), EventReceivers::Master, false},
      msg::LoadScene{1, "Race", 5},
  };
  for (const Message& message : messages) {
    SCOPED_TRACE(static_cast<int>(KindOf(message)));
    EXPECT_EQ(RoundTrip(message), message);
  }
}

// Puts the version and kind bytes in front and copies the body unchanged. Event is the default
// because its free-form content is where the value cases plant their bad bytes.
std::vector<uint8_t> Packet(std::initializer_list<uint8_t> body, MessageKind kind = MessageKind::Event) {
  std::vector<uint8_t> packet{WireLimits::ProtocolVersion, static_cast<uint8_t>(kind)};
  packet.insert(packet.end(), body);
  return packet;
}

std::vector<uint8_t> Nested(size_t depth) {
  // A SendEvent whose content is depth arrays, one inside the other.
  std::vector<uint8_t> packet = Packet({0, 0, 0, 0, 5});
  // Each pass opens one more array with a single element, so Nested(2) adds the pair twice.
  for (size_t i = 0; i < depth; ++i) packet.insert(packet.end(), {9, 1});
  // The innermost element. Without it the last array would take its element from the bytes that
  // close the event.
  packet.push_back(0);
  packet.insert(packet.end(), {0, 1});
  return packet;
}

TEST(MessageCodec, RejectsMalformedPackets) {
  std::vector<uint8_t> good = MessageCodec::Encode(msg::Event{0, 5, Value("hi"), EventReceivers::All, true});
  // The undamaged packet must decode first, or the refusals of the three copies damaged below
  // would prove nothing.
  ASSERT_TRUE(MessageCodec::Decode(good));
  auto truncated = good;
  truncated.pop_back();
  auto trailing = good;
  trailing.push_back(0);
  auto otherVersion = good;
  otherVersion[0] = WireLimits::ProtocolVersion + 1;
  auto hugeString = Packet({0, 0, 0, 0, 5, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
  // One byte over the limit behind a valid version and kind, so the header gives no ground for the
  // refusal.
  std::vector<uint8_t> oversized(WireLimits::MaxPacketBytes + 1, 0);
  oversized[0] = WireLimits::ProtocolVersion;
  oversized[1] = static_cast<uint8_t>(MessageKind::Ping);

  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"version only", {WireLimits::ProtocolVersion}},
      {"unknown kind", {WireLimits::ProtocolVersion, 99}},
      {"other version", otherVersion},
      {"truncated", truncated},
      {"trailing bytes", trailing},
      {"oversized packet", oversized},
      {"bad value tag", Packet({0, 0, 0, 0, 5, 42, 0, 1})},
      {"bool neither 0 nor 1", Packet({0, 0, 0, 0, 5, 1, 2, 0, 1})},
      {"bad receivers", Packet({0, 0, 0, 0, 5, 0, 7, 1})},
      {"event code 200", Packet({0, 0, 0, 0, 200, 0, 0, 1})},
      {"string longer than the packet", hugeString},
      {"invalid utf-8", Packet({0, 0, 0, 0, 5, 6, 2, 0xC3, 0x28, 0, 1})},
      {"overlong utf-8", Packet({0, 0, 0, 0, 5, 6, 2, 0xC0, 0xAF, 0, 1})},
      {"array count past the end", Packet({0, 0, 0, 0, 5, 9, 0xE8, 0x07, 0, 0, 1})},
      {"varint too long", Packet({0, 0, 0, 0, 5, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"duplicate map key", Packet({0, 0, 0, 0, 5, 10, 2, 1, 'k', 0, 1, 'k', 0, 0, 1})},
      {"depth bomb", Nested(WireLimits::MaxValueDepth + 2)},
      {"instantiate without views", Packet({0, 0, 0, 0, 0, 1, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           MessageKind::CreateObject)},
      {"failed operation that is no request", Packet({2, 0, 0}, MessageKind::OperationFailed)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(MessageCodec::Decode(c.packet).has_value()) << c.name;
  }
  // The controls: just inside the depth limit, and the creation above with one view, decode.
  std::vector<uint8_t> oneView = Packet({0, 0, 0, 0, 1, 0xD1, 0x07, 0, 0, 1, 'T'}, MessageKind::CreateObject);
  oneView.resize(oneView.size() + 34, 0);  // pose, group, null data, scene load
  EXPECT_TRUE(MessageCodec::Decode(oneView).has_value());
  // Exactly MaxValueDepth arrays must pass, while the case above with two more is refused; the
  // depth in between is not pinned down here.
  EXPECT_TRUE(MessageCodec::Decode(Nested(WireLimits::MaxValueDepth)).has_value());
}

// Random bytes, and valid packets with random bytes flipped, must never crash the decoder (the
// sanitisers watch), and whatever decodes must encode back to a packet that decodes the same.
TEST(MessageCodec, SurvivesRandomInput) {
  // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  std::vector<std::vector<uint8_t>> seeds = {
      MessageCodec::Encode(msg::CreateObject{2, {2001}, "Car", {}, {}, 0, EveryKind()}),
      MessageCodec::Encode(msg::Event{0, 1, EveryKind(), EventReceivers::All, true}),
      MessageCodec::Encode(msg::RoomList{false, true, {RoomListEntry{"a", 1, 2, true, true, false, {{"m", Value(1.0f)}}}}}),
  };
  int decoded = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> packet;
    // Even rounds use pure noise of 0 to 63 bytes, odd rounds a damaged copy of a valid packet.
    if (round % 2 == 0) {
      packet.resize(random() % 64);
      for (uint8_t& byte : packet) byte = static_cast<uint8_t>(random());
      // A random first byte would match the version about once in 256 tries; setting it lets the
      // noise reach the checks behind it.
      if (packet.size() >= 2) packet[0] = WireLimits::ProtocolVersion;
    } else {
      packet = seeds[random() % seeds.size()];
      for (int flips = 1 + random() % 4; flips > 0; --flips) {
        // Positions start at 2 so that version and kind survive and the damage lands in the body.
        // The remainder needs a packet longer than two bytes, which a new seed must keep to.
        packet[2 + random() % (packet.size() - 2)] = static_cast<uint8_t>(random());
      }
    }
    if (auto message = MessageCodec::Decode(packet)) {
      ++decoded;
      auto again = MessageCodec::Decode(MessageCodec::Encode(*message));
      ASSERT_TRUE(again.has_value());
      // NaN payloads compare unequal, so compare the bytes instead.
      EXPECT_EQ(MessageCodec::Encode(*again), MessageCodec::Encode(*message));
    }
  }
  // Guards the test itself: if nothing ever decoded, the checks inside the loop would be skipped
  // and the test would pass without testing them.
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace redline
