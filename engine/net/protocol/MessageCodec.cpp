/*
 * Turns a Message into a packet and back by walking one field list per record. Encode writes the
 * version and kind bytes, then visits the record with FieldWriter. Decode checks those two bytes,
 * picks the record type by kind and lets FieldReader fill it through the same Fields overload.
 * Read failures gather in the shared ByteReader, so a bad packet is noticed once, after the walk,
 * and yields nothing. EncodeRoomList is the exception: it builds a page by hand and has to keep to
 * the same layout.
 */
#include "net/protocol/MessageCodec.h"

#include "net/protocol/ValueCodec.h"
#include "net/protocol/WireLimits.h"

namespace redline {
namespace {

// Each record lists its fields once, in Fields(); the writer and the reader below both walk
// that list, so the two directions cannot drift apart.
template <class A> void Fields(A& a, RoomSettings& m) { a(m.maxPlayers), a(m.open), a(m.visible), a(m.properties), a(m.lobbyProperties); }
// The fields carry no tags or names, so the order of the calls is the wire format. Swapping or
// adding one changes the layout for both peers while the version byte stays the same.
template <class A> void Fields(A& a, PlayerInfo& m) { a(m.actor), a(m.nickname), a(m.properties); }
template <class A> void Fields(A& a, RoomSnapshot& m) {
  a(m.name), a(m.options), a(m.players), a(m.masterActor), a(m.localActor), a(m.scene), a(m.sceneLoad);
}
template <class A> void Fields(A& a, RoomListEntry& m) {
  a(m.name), a(m.playerCount), a(m.maxPlayers), a(m.open), a(m.visible), a(m.removed), a(m.properties);
}
template <class A> void Fields(A& a, msg::Hello& m) { a(m.application), a(m.version), a(m.region), a(m.nickname); }
template <class A> void Fields(A& a, msg::Welcome& m) { a(m.region), a(m.serverTime); }
template <class A> void Fields(A& a, msg::Ping& m) { a(m.clientTime); }
template <class A> void Fields(A& a, msg::Pong& m) { a(m.clientTime), a(m.serverTime); }
template <class A> void Fields(A& a, msg::Disconnect& m) { a(m.cause); }
// A record without fields travels as the two header bytes alone.
template <class A> void Fields(A&, msg::JoinLobby&) {}
template <class A> void Fields(A&, msg::LobbyJoined&) {}
template <class A> void Fields(A&, msg::LeaveLobby&) {}
template <class A> void Fields(A&, msg::LobbyLeft&) {}
// EncodeRoomList writes this same sequence without calling this list, so a change here has to be
// made there too.
template <class A> void Fields(A& a, msg::RoomList& m) { a(m.reset), a(m.more), a(m.rooms); }
template <class A> void Fields(A& a, msg::CreateRoom& m) { a(m.name), a(m.options), a(m.playerProperties); }
template <class A> void Fields(A& a, msg::JoinRoom& m) { a(m.name), a(m.playerProperties); }
template <class A> void Fields(A& a, msg::JoinOrCreateRoom& m) { a(m.name), a(m.options), a(m.playerProperties); }
template <class A> void Fields(A& a, msg::JoinRandomRoom& m) { a(m.filter), a(m.expectedMaxPlayers), a(m.playerProperties); }
template <class A> void Fields(A& a, msg::RoomJoined& m) { a(m.created), a(m.room); }
template <class A> void Fields(A& a, msg::OperationFailed& m) {
  // The operation is a kind byte; Decode checks it names a request.
  auto raw = static_cast<uint8_t>(m.operation);
  // A writer sends raw and the next line puts the same value back; a reader replaces raw, which
  // the next line stores. The enum overload would not do, as it bounds values by a count and the
  // kinds have gaps: LoadScene is 55 though there are 29 kinds.
  a(raw);
  m.operation = static_cast<MessageKind>(raw);
  a(m.code), a(m.message);
}
template <class A> void Fields(A&, msg::LeaveRoom&) {}
template <class A> void Fields(A&, msg::RoomLeft&) {}
template <class A> void Fields(A& a, msg::PlayerJoined& m) { a(m.player); }
template <class A> void Fields(A& a, msg::PlayerLeft& m) { a(m.actor), a(m.masterActor); }
template <class A> void Fields(A& a, msg::RoomProperties& m) { a(m.sender), a(m.properties), a(m.open), a(m.visible); }
template <class A> void Fields(A& a, msg::PlayerProperties& m) { a(m.actor), a(m.properties); }
template <class A> void Fields(A& a, msg::Nickname& m) { a(m.actor), a(m.nickname); }
template <class A> void Fields(A& a, msg::CreateObject& m) {
  a(m.owner), a(m.viewIds), a(m.templateName), a(m.position), a(m.rotation), a(m.group), a(m.data), a(m.sceneLoad);
}
template <class A> void Fields(A& a, msg::DestroyObject& m) { a(m.sender), a(m.viewId); }
template <class A> void Fields(A& a, msg::RemoteCall& m) {
  a(m.sender), a(m.viewId), a(m.method), a(m.target), a(m.arguments), a(m.serverTime);
}
template <class A> void Fields(A& a, msg::Stream& m) { a(m.sender), a(m.viewId), a(m.sequence), a(m.values); }
template <class A> void Fields(A& a, msg::Event& m) { a(m.sender), a(m.code), a(m.content), a(m.receivers), a(m.reliable); }
template <class A> void Fields(A& a, msg::LoadScene& m) { a(m.sender), a(m.scene), a(m.loadCounter); }


// Overload resolution picks the wire form from a field's type. The exact overloads win over the
// templates, so a string or NetVector3 does not reach the generic record overload, which would
// look for a Fields list.
class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& out) : out(out) {}

  void operator()(bool v) { out.U8(v ? 1 : 0); }
  void operator()(uint8_t v) { out.U8(v); }
  void operator()(uint32_t v) { out.U32(v); }
  void operator()(int32_t v) { out.I32(v); }
  void operator()(float v) { out.F32(v); }
  void operator()(double v) { out.F64(v); }
  void operator()(const std::string& v) { out.String(v); }
  void operator()(const NetVector3& v) { out.F32(v.x), out.F32(v.y), out.F32(v.z); }
  void operator()(const NetQuaternion& v) { out.F32(v.x), out.F32(v.y), out.F32(v.z), out.F32(v.w); }
  void operator()(const Value& v) { ValueCodec::Write(out, v); }
  void operator()(const ValueMap& v) { ValueCodec::WriteMap(out, v); }
  void operator()(const ValueArray& v) { ValueCodec::WriteArray(out, v); }
  // Three states in one byte: 0 absent, 1 false, 2 true. Absent has to stay distinct from false,
  // because RoomProperties changes open and visible only when they are present.
  void operator()(const std::optional<bool>& v) { out.U8(v ? (*v ? 2 : 1) : 0); }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E v) {
    out.U8(static_cast<uint8_t>(v));
  }
  template <class T>
  void operator()(const std::vector<T>& items) {
    // The count comes first as a varint, then the items with nothing between them: three view ids
    // take 1 + 3 * 4 = 13 bytes.
    out.VarUint(items.size());
    for (const T& item : items) (*this)(item);
  }
  template <class T>
    requires std::is_class_v<T>
  void operator()(const T& record) {
    // Fields takes a mutable reference so that the reader can fill the record; the cast lets the
    // writer use the same list. Nested records are written inline, with no length of their own.
    Fields(*this, const_cast<T&>(record));
  }

 private:
  ByteWriter& out;
};

// The results of the reads are dropped on purpose: ByteReader remembers the first failure, and
// DecodeAs tests it after the whole record.
class FieldReader {
 public:
  explicit FieldReader(ByteReader& in) : in(in) {}

  void operator()(bool& v) { in.Bool(v); }
  void operator()(uint8_t& v) { in.U8(v); }
  void operator()(uint32_t& v) { in.U32(v); }
  void operator()(int32_t& v) { in.I32(v); }
  void operator()(float& v) { in.F32(v); }
  void operator()(double& v) { in.F64(v); }
  void operator()(std::string& v) { in.String(v, WireLimits::MaxStringBytes); }
  void operator()(NetVector3& v) { in.F32(v.x), in.F32(v.y), in.F32(v.z); }
  void operator()(NetQuaternion& v) { in.F32(v.x), in.F32(v.y), in.F32(v.z), in.F32(v.w); }
  void operator()(Value& v) { ValueCodec::Read(in, v); }
  void operator()(ValueMap& v) { ValueCodec::ReadMap(in, v); }
  void operator()(ValueArray& v) { ValueCodec::ReadArray(in, v); }
  void operator()(std::optional<bool>& v) {
    uint8_t raw = 0;
    if (!in.U8(raw)) return;
    if (raw > 2) {
      in.Fail();
      return;
    }
    v = raw == 0 ? std::nullopt : std::optional<bool>(raw == 2);
  }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E& v) {
    uint8_t raw = 0;
    if (!in.U8(raw)) return;
    // Needs enumerators numbered from 0 without gaps and an EnumCount beside each enum. With
    // RemoteTarget's count of 5, Master (4) passes and 5 fails; an enumerator added without
    // raising the count would be refused here.
    if (raw >= EnumCount(E{})) {
      in.Fail();
      return;
    }
    v = static_cast<E>(raw);
  }
  template <class T>
  void operator()(std::vector<T>& items) {
    size_t count = 0;
    // Each item is taken to need at least one byte, so a packet claiming 500 items with 20 bytes
    // left is refused before the vector grows.
    if (!in.Count(count, WireLimits::MaxCollection)) return;
    items.assign(count, T{});
    for (T& item : items) {
      // Stops at the first bad item instead of walking the remaining ones, whose reads would all
      // fail.
      if (!in.Ok()) return;
      (*this)(item);
    }
  }
  template <class T>
    requires std::is_class_v<T>
  void operator()(T& record) {
    Fields(*this, record);
  }

 private:
  ByteReader& in;
};

// A new kind that clients request belongs in this list, or Decode will drop the OperationFailed
// that names it. Bytes that match no kind also end in default, which matters because the operation
// byte is cast unchecked.
bool IsRequestKind(MessageKind kind) {
  switch (kind) {
    case MessageKind::Hello:
    case MessageKind::JoinLobby:
    case MessageKind::LeaveLobby:
    case MessageKind::CreateRoom:
    case MessageKind::JoinRoom:
    case MessageKind::JoinOrCreateRoom:
    case MessageKind::JoinRandomRoom:
    case MessageKind::LeaveRoom:
    case MessageKind::RoomProperties:
    case MessageKind::PlayerProperties:
    case MessageKind::Nickname:
    case MessageKind::CreateObject:
    case MessageKind::DestroyObject:
    case MessageKind::RemoteCall:
    case MessageKind::Stream:
    case MessageKind::Event:
    case MessageKind::LoadScene:
      return true;
    default:
      return false;
  }
}

// Semantic checks the field walk cannot make on its own.
bool Valid(const Message& message) {
  if (const auto* failed = std::get_if<msg::OperationFailed>(&message)) return IsRequestKind(failed->operation);
  if (const auto* create = std::get_if<msg::CreateObject>(&message)) {
    // The first view id names the object, so an empty list would leave it without a name.
    return !create->viewIds.empty() && create->viewIds.size() <= WireLimits::MaxViewsPerObject;
  }
  // Code 199 passes and 200 is refused.
  if (const auto* event = std::get_if<msg::Event>(&message)) return event->code < 200;
  return true;
}

template <class T>
std::optional<Message> DecodeAs(ByteReader& in) {
  T record;
  FieldReader reader(in);
  Fields(reader, record);
  // AtEnd refuses a packet with bytes left over after the last field. Valid comes after this test,
  // so it sees only completely read records.
  if (!in.Ok() || !in.AtEnd()) return std::nullopt;
  Message message(std::move(record));
  if (!Valid(message)) return std::nullopt;
  return message;
}

}  // namespace

// Applies neither Valid nor the size and count limits. A record that breaks them, such as a
// CreateObject with no view ids, still becomes a packet, but Decode returns nothing for it.
std::vector<uint8_t> MessageCodec::Encode(const Message& message) {
  ByteWriter out;
  out.U8(WireLimits::ProtocolVersion);
  out.U8(static_cast<uint8_t>(KindOf(message)));
  FieldWriter writer(out);
  std::visit([&](const auto& record) { writer(record); }, message);
  return out.Take();
}

// Yields exactly the bytes the vector overload writes for one item, without a header, which is
// what lets EncodeRoomList join entries by plain copying.
std::vector<uint8_t> MessageCodec::EncodeEntry(const RoomListEntry& entry) {
  ByteWriter out;
  FieldWriter writer(out);
  writer(entry);
  return out.Take();
}

// Two entries of 30 and 40 bytes give 2 header bytes, 2 flags, a 1-byte count and 70 bytes of
// entries, 75 in all. The caller has to keep the page within the packet and collection limits that
// Decode enforces.
std::vector<uint8_t> MessageCodec::EncodeRoomList(bool reset, bool more,
                                                  std::span<const std::span<const uint8_t>> entries) {
  ByteWriter out;
  out.U8(WireLimits::ProtocolVersion);
  out.U8(static_cast<uint8_t>(MessageKind::RoomList));
  out.U8(reset ? 1 : 0);
  out.U8(more ? 1 : 0);
  out.VarUint(entries.size());
  std::vector<uint8_t> packet = out.Take();
  for (std::span<const uint8_t> entry : entries) packet.insert(packet.end(), entry.begin(), entry.end());
  return packet;
}

bool MessageCodec::IsRequest(MessageKind kind) { return IsRequestKind(kind); }

// Does not compare the version, so it also answers for packets that Decode refuses because of it.
std::optional<uint8_t> MessageCodec::PeekVersion(std::span<const uint8_t> packet) {
  if (packet.empty()) return std::nullopt;
  return packet[0];
}

std::optional<Message> MessageCodec::Decode(std::span<const uint8_t> packet) {
  if (packet.size() < 2 || packet.size() > WireLimits::MaxPacketBytes) return std::nullopt;
  if (packet[0] != WireLimits::ProtocolVersion) return std::nullopt;
  ByteReader in(packet.subspan(2));
  switch (static_cast<MessageKind>(packet[1])) {
// A new kind needs a line here besides its Fields overload and its place in the Message variant;
// without it Decode returns nothing for that kind.
#define REDLINE_KIND(name)   \
  case MessageKind::name: \
    return DecodeAs<msg::name>(in);
    REDLINE_KIND(Hello)
    REDLINE_KIND(Welcome)
    REDLINE_KIND(Ping)
    REDLINE_KIND(Pong)
    REDLINE_KIND(Disconnect)
    REDLINE_KIND(JoinLobby)
    REDLINE_KIND(LobbyJoined)
    REDLINE_KIND(LeaveLobby)
    REDLINE_KIND(LobbyLeft)
    REDLINE_KIND(RoomList)
    REDLINE_KIND(CreateRoom)
    REDLINE_KIND(JoinRoom)
    REDLINE_KIND(JoinOrCreateRoom)
    REDLINE_KIND(JoinRandomRoom)
    REDLINE_KIND(RoomJoined)
    REDLINE_KIND(OperationFailed)
    REDLINE_KIND(LeaveRoom)
    REDLINE_KIND(RoomLeft)
    REDLINE_KIND(PlayerJoined)
    REDLINE_KIND(PlayerLeft)
    REDLINE_KIND(RoomProperties)
    REDLINE_KIND(PlayerProperties)
    REDLINE_KIND(Nickname)
    REDLINE_KIND(CreateObject)
    REDLINE_KIND(DestroyObject)
    REDLINE_KIND(RemoteCall)
    REDLINE_KIND(Stream)
    REDLINE_KIND(Event)
    REDLINE_KIND(LoadScene)
#undef REDLINE_KIND
  }
  // Reached when the kind byte matches no case, for example 6, which lies in a gap of the
  // numbering.
  return std::nullopt;
}

}  // namespace redline
