/*
 * Turns transport events into changes of sessions, namespaces and rooms, driven by Pump. A packet
 * from a known session passes size, version, rate and decoding checks in HandlePacket, then goes
 * to the On overload for its message type. Hello moves a session from AwaitingHello to OnMaster,
 * and from there it reaches InLobby or InRoom; Enter and LeaveCurrentRoom keep session, room and
 * lobby listing in step. Kick and DropSession destroy the session, so no reference to it may be
 * used after them.
 */
#include "net/server/RoomServer.h"

#include <algorithm>
#include <cmath>

#include "net/protocol/MessageCodec.h"
#include "net/protocol/StreamLimits.h"
#include "net/protocol/ValueCodec.h"
#include "net/protocol/WireLimits.h"
#include "net/server/MemoryCost.h"
#include "net/server/NameRules.h"

namespace redline {
namespace {

// The newline keeps the parts apart: without it application "ab" with version "c" would share a
// key with "a" and "bc".
std::string NamespaceKey(const std::string& application, const std::string& version, const std::string& region) {
  return application + '\n' + version + '\n' + region;
}

// Operations that only end something the client holds; they cost the server nothing to keep,
// so the rate limit never leaves a client stuck in a room or the lobby it asked to leave.
bool EndsState(MessageKind kind) {
  return kind == MessageKind::LeaveRoom || kind == MessageKind::LeaveLobby || kind == MessageKind::Disconnect;
}

// Streams, clock pings and unreliable events may use the sequenced channel; everything else
// must keep its order on the reliable one.
bool AllowedOn(Channel channel, const Message& message) {
  if (channel == Channel::Reliable) return true;
  if (std::holds_alternative<msg::Ping>(message) || std::holds_alternative<msg::Stream>(message)) return true;
  const auto* event = std::get_if<msg::Event>(&message);
  // An event marked reliable that arrives on the sequenced channel is rejected, and HandlePacket
  // counts it as malformed.
  return event != nullptr && !event->reliable;
}

bool Finite(const NetVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const NetQuaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Properties after merging changes (a null value removes its key).
ValueMap Merged(ValueMap into, const ValueMap& changes) {
  // Works on its own copy, so callers can test the result against the limits before storing it.
  // Merging {a: null, c: 3} into {a: 1, b: 2} gives {b: 2, c: 3}; merging into an empty map just
  // strips the nulls.
  for (const auto& [key, value] : changes) {
    if (value.IsNull()) {
      into.erase(key);
    } else {
      into.insert_or_assign(key, value);
    }
  }
  return into;
}

ValueMap Listed(const ValueMap& properties, const std::vector<std::string>& keys) {
  ValueMap listed;
  for (const std::string& key : keys) {
    auto found = properties.find(key);
    if (found != properties.end()) listed.insert(*found);
  }
  return listed;
}

bool IsOneOf(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool AllFinite(const ValueArray& values) {
  return std::all_of(values.begin(), values.end(), [](const Value& v) { return v.IsFinite(); });
}

}  // namespace

RoomServer::RoomServer(Transport& transport, ServerOptions options) : transport(transport), options(std::move(options)) {
  // Hello takes the first region when a client names none, so the list must not be empty. The
  // member needs this-> because the parameter of the same name has been moved from.
  if (this->options.regions.empty()) this->options.regions.push_back("eu");
}

ServerCounters RoomServer::Counters() const {
  ServerCounters result = counters;
  result.players = sessions.size();
  result.rooms = 0;
  for (const auto& [key, space] : namespaces) result.rooms += space->RoomCount();
  return result;
}

size_t RoomServer::Pump(double time) {
  // Time never runs backwards here, which keeps the hello queue sorted by age. The event limit
  // below stops a flood from holding up timeouts and room lists; a return value equal to it means
  // more events may be waiting.
  now = std::max(now, time);
  size_t handled = 0;
  for (; handled < options.maxEventsPerPump; ++handled) {
    std::optional<TransportEvent> event = transport.Poll();
    if (!event) break;
    HandleEvent(*event);
  }
  ExpireSilentLinks();
  PublishRoomLists();
  transport.Flush();
  return handled;
}

void RoomServer::ExpireSilentLinks() {
  // Entries are appended in time order, so the loop can stop at the first one still within its
  // time. With a timeout of 5, a link that connected at 10 is looked at once now reaches 15.
  while (!awaitingHello.empty() && now - awaitingHello.front().first >= options.helloTimeout) {
    auto [since, link] = awaitingHello.front();
    awaitingHello.pop_front();
    auto found = sessions.find(link);
    // Nothing is taken off the queue when a client says Hello or goes away, so an entry may be
    // stale. The connection time tells a later session on the same link id from the one queued; it
    // can be compared exactly because Accept stores the same now in both places.
    if (found == sessions.end() || found->second.state != ClientSession::State::AwaitingHello ||
        found->second.connectedAt != since) {
      continue;
    }
    ++counters.refused;
    Kick(link, DisconnectCause::ClientTimeout);
  }
}

void RoomServer::Accept(const TransportEvent& event) {
  if (sessions.size() >= options.maxClients) {
    Send(event.link, msg::Disconnect{DisconnectCause::ServerFull});
    transport.Close(event.link);
    return;
  }
  if (!event.address.empty()) {
    // Links without an address are not counted. The count goes up only once a link is accepted,
    // and DropSession gives it back through session.address.
    size_t& count = linksPerAddress[event.address];
    if (count >= options.maxLinksPerAddress) {
      ++counters.refused;
      Send(event.link, msg::Disconnect{DisconnectCause::ServerFull});
      transport.Close(event.link);
      return;
    }
    ++count;
  }
  auto [session, added] = sessions.try_emplace(event.link, event.link,
                                               TokenBucket(options.messagesPerSecond, options.messageBurst),
                                               TokenBucket(options.eventsPerSecond, options.eventBurst),
                                               TokenBucket(options.chatPerSecond, options.chatBurst));
  session->second.address = event.address;
  session->second.connectedAt = now;
  awaitingHello.emplace_back(now, event.link);
}

void RoomServer::HandleEvent(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected:
      Accept(event);
      return;
    case TransportEvent::Type::Disconnected:
      DropSession(event.link);
      return;
    case TransportEvent::Type::Received: {
      auto found = sessions.find(event.link);
      if (found == sessions.end()) return;
      try {
        HandlePacket(found->second, event.channel, event.data);
      } catch (const std::bad_alloc&) {
        // Whatever one client's message needed, the others must not pay for it: the sender is
        // dropped and the server goes on.
        ++counters.droppedOutOfMemory;
        transport.Close(event.link);
        DropSession(event.link);
      }
      return;
    }
  }
}

void RoomServer::HandlePacket(ClientSession& session, Channel channel, std::span<const uint8_t> packet) {
  ++counters.messagesIn;
  size_t limit = channel == Channel::Reliable ? options.maxReliableBytes : options.maxUnreliableBytes;
  if (packet.size() > limit) {
    ++counters.malformedDropped;
    return;
  }
  // The version is read ahead of decoding, since a packet of another protocol version may not
  // decode and the client would never hear why. If no version can be read, the packet goes on to
  // the later checks.
  if (session.state == ClientSession::State::AwaitingHello && MessageCodec::PeekVersion(packet) &&
      *MessageCodec::PeekVersion(packet) != WireLimits::ProtocolVersion) {
    ++counters.refused;
    Kick(session.link, DisconnectCause::VersionMismatch);
    return;
  }
  // The limit is taken before decoding: a flood over it costs the server no decoding. Every
  // reliable request over it is answered, so no client waits on a silence; what travels
  // unreliably may be lost anyway, and a ping is only a clock sample.
  auto peeked = static_cast<MessageKind>(packet.size() >= 2 ? packet[1] : 0);
  // A token is taken for the leaving kinds too; they merely pass when none is left. The kind comes
  // from the raw second byte, so it is only a hint until the packet is decoded.
  if (!session.messages.Take(now) && !EndsState(peeked)) {
    ++counters.refused;
    if (channel == Channel::Reliable && MessageCodec::IsRequest(peeked)) {
      Fail(session, peeked, FailureCode::RateLimited, "Too many requests.");
    }
    return;
  }
  std::optional<Message> message = MessageCodec::Decode(packet);
  if (!message || !AllowedOn(channel, *message)) {
    ++counters.malformedDropped;
    return;
  }
  MessageKind kind = KindOf(*message);
  if (session.state == ClientSession::State::AwaitingHello && kind != MessageKind::Hello) {
    ++counters.refused;
    return;
  }
  // Handlers get the message by mutable reference, so they can move parts out or fill in the
  // sender before relaying it. They may also end the session, so nothing after this line may touch
  // it.
  std::visit([&](auto& record) { On(session, record); }, *message);
}

// Catches the message kinds that have no handler of their own. A handler must take its message by
// non-const reference: with a const one this template would be the better match and swallow the
// message.
template <class T>
void RoomServer::On(ClientSession&, T&) {
  ++counters.malformedDropped;
}

void RoomServer::On(ClientSession& session, msg::Hello& hello) {
  if (session.state != ClientSession::State::AwaitingHello) {
    Fail(session, MessageKind::Hello, FailureCode::NotAllowedInState, "Already connected.");
    return;
  }
  if (!NameRules::IsValidIdentifier(hello.application) || !NameRules::IsValidIdentifier(hello.version)) {
    Fail(session, MessageKind::Hello, FailureCode::InvalidArguments, "Invalid application or version.");
    transport.Close(session.link);
    DropSession(session.link);
    return;
  }
  std::string region = hello.region.empty() || hello.region == "auto" ? options.regions.front() : hello.region;
  if (!NameRules::IsValidRegionCode(region) ||
      std::find(options.regions.begin(), options.regions.end(), region) == options.regions.end()) {
    ++counters.refused;
    Kick(session.link, DisconnectCause::InvalidRegion);
    return;
  }
  std::string key = NamespaceKey(hello.application, hello.version, region);
  // The first client of a key creates the namespace. The count below goes up once per session, as
  // the state check lets only one Hello through, and DropSession takes it down again; out of step,
  // the namespace would be freed under its clients or never.
  auto& space = namespaces[key];
  if (!space) space = std::make_unique<RoomNamespace>(options.roomLists, options.viewsPerActor);
  ++namespaceClients[key];
  session.spaceKey = key;
  session.space = space.get();
  session.region = region;
  session.nickname = NameRules::SanitiseNickname(hello.nickname);
  session.state = ClientSession::State::OnMaster;
  Send(session.link, msg::Welcome{region, now});
}

void RoomServer::On(ClientSession& session, msg::Ping& ping) {
  // The client's own time goes back beside the server's, so it can work out round trip and clock
  // offset. A late resend would spoil the sample, hence the unreliable channel.
  Send(session.link, msg::Pong{ping.clientTime, now}, Channel::Unreliable);
}

void RoomServer::On(ClientSession& session, msg::Disconnect&) {
  LinkId link = session.link;
  transport.Close(link);
  DropSession(link);
}

void RoomServer::On(ClientSession& session, msg::JoinLobby&) {
  if (session.state != ClientSession::State::OnMaster && session.state != ClientSession::State::InLobby) {
    Fail(session, MessageKind::JoinLobby, FailureCode::NotAllowedInState, "Not on the master.");
    return;
  }
  // The list follows at the client's next update: at once for a newcomer, at its pace for a
  // client asking again, so asking again and again cannot multiply the list.
  session.space->Listing().Join(session.link, now);
  session.state = ClientSession::State::InLobby;
  Send(session.link, msg::LobbyJoined{});
}

void RoomServer::On(ClientSession& session, msg::LeaveLobby&) {
  if (session.state != ClientSession::State::InLobby) {
    Fail(session, MessageKind::LeaveLobby, FailureCode::NotAllowedInState, "Not in the lobby.");
    return;
  }
  session.space->Listing().Leave(session.link);
  session.state = ClientSession::State::OnMaster;
  Send(session.link, msg::LobbyLeft{});
}

// The gate shared by the four join operations. On false the client has already been answered, so
// callers just return. A session in a room fails the state check and must leave before it joins
// another.
bool RoomServer::CheckJoin(ClientSession& session, MessageKind kind, const ValueMap& playerProperties) {
  if (session.state != ClientSession::State::OnMaster && session.state != ClientSession::State::InLobby) {
    Fail(session, kind, FailureCode::NotAllowedInState, "Not on the master.");
    return false;
  }
  if (!PlayerPropertiesFit(Merged({}, playerProperties))) {
    Fail(session, kind, FailureCode::InvalidArguments, "Too many player properties.");
    return false;
  }
  return true;
}

std::optional<FailureCode> RoomServer::JoinRefusal(const Room& room, const ValueMap& playerProperties) const {
  if (!room.Options().open) return FailureCode::RoomClosed;
  if (room.IsFull()) return FailureCode::RoomFull;
  // Every member is in every joiner's snapshot, which must stay one readable packet.
  size_t joiner = Room::SnapshotBytes(ValueCodec::MapBytes(Merged({}, playerProperties)));
  // With 900 bytes used and a limit of 1000, a joiner of 101 is refused even if a seat is free,
  // and is told the room is full.
  if (room.PlayerBytes() + joiner > options.maxRoomPlayerBytes) return FailureCode::RoomFull;
  return std::nullopt;
}

// Expects the complete map as it would be stored, nulls merged away, not just a change. Encoded
// size and memory cost have separate limits because a map that is small on the wire can take far
// more memory.
bool RoomServer::PlayerPropertiesFit(const ValueMap& properties) const {
  return properties.size() <= options.maxProperties &&
         ValueCodec::MapBytes(properties) <= options.maxPlayerPropertyBytes &&
         MemoryCost::Of(properties) <= options.maxPlayerPropertyCost;
}

bool RoomServer::RoomPropertiesFit(const ValueMap& properties, const std::vector<std::string>& lobbyKeys) const {
  // The listed part is measured again against its own limit, because it is also shown to the
  // lobby.
  return properties.size() <= options.maxProperties && ValueCodec::MapBytes(properties) <= options.maxRoomPropertyBytes &&
         MemoryCost::Of(properties) <= options.maxRoomPropertyCost &&
         ValueCodec::MapBytes(Listed(properties, lobbyKeys)) <= options.maxListedPropertyBytes;
}

bool RoomServer::ValidOptions(const RoomSettings& roomOptions) const {
  const std::vector<std::string>& keys = roomOptions.lobbyProperties;
  size_t keyBytes = 0;
  // Each key is charged its length plus one, so even empty keys add up: "map" and "mode" cost 4 +
  // 5 = 9.
  for (const std::string& key : keys) keyBytes += key.size() + 1;
  if (keys.size() > options.maxLobbyKeys || keyBytes > options.maxLobbyKeyBytes) return false;
  if (!RoomPropertiesFit(Merged({}, roomOptions.properties), keys)) return false;
  return std::all_of(keys.begin(), keys.end(), [](const std::string& key) { return NameRules::IsValidIdentifier(key); });
}

void RoomServer::On(ClientSession& session, msg::CreateRoom& create) {
  if (!CheckJoin(session, MessageKind::CreateRoom, create.playerProperties)) return;
  std::string name = create.name.empty() ? session.space->UniqueName() : create.name;
  if (!NameRules::IsValidRoomName(name) || !ValidOptions(create.options)) {
    Fail(session, MessageKind::CreateRoom, FailureCode::InvalidArguments, "Invalid room name or options.");
    return;
  }
  if (session.space->Find(name) != nullptr) {
    Fail(session, MessageKind::CreateRoom, FailureCode::NameTaken, "A room of that name exists.");
    return;
  }
  Room& room = session.space->Create(name, std::move(create.options));
  // JoinRefusal is not asked for a new room, so a creator can enter one it makes closed from the
  // start.
  Enter(session, room, std::move(create.playerProperties), true);
}

void RoomServer::On(ClientSession& session, msg::JoinRoom& join) {
  if (!CheckJoin(session, MessageKind::JoinRoom, join.playerProperties)) return;
  if (!NameRules::IsValidRoomName(join.name)) {
    Fail(session, MessageKind::JoinRoom, FailureCode::InvalidArguments, "Invalid room name.");
    return;
  }
  Room* room = session.space->Find(join.name);
  if (room == nullptr) {
    Fail(session, MessageKind::JoinRoom, FailureCode::RoomNotFound, "No room of that name.");
    return;
  }
  if (auto refusal = JoinRefusal(*room, join.playerProperties)) {
    Fail(session, MessageKind::JoinRoom, *refusal, *refusal == FailureCode::RoomClosed ? "The room is closed." : "The room is full.");
    return;
  }
  Enter(session, *room, std::move(join.playerProperties), false);
}

void RoomServer::On(ClientSession& session, msg::JoinOrCreateRoom& join) {
  if (!CheckJoin(session, MessageKind::JoinOrCreateRoom, join.playerProperties)) return;
  // The options are checked even if the room turns out to exist and they go unused, so the answer
  // to bad options does not depend on who came first.
  if (!NameRules::IsValidRoomName(join.name) || !ValidOptions(join.options)) {
    Fail(session, MessageKind::JoinOrCreateRoom, FailureCode::InvalidArguments, "Invalid room name or options.");
    return;
  }
  if (Room* room = session.space->Find(join.name)) {
    // An existing room that is closed or full fails the join; it is never created twice.
    if (auto refusal = JoinRefusal(*room, join.playerProperties)) {
      Fail(session, MessageKind::JoinOrCreateRoom, *refusal,
           *refusal == FailureCode::RoomClosed ? "The room is closed." : "The room is full.");
      return;
    }
    Enter(session, *room, std::move(join.playerProperties), false);
    return;
  }
  Room& room = session.space->Create(join.name, std::move(join.options));
  Enter(session, room, std::move(join.playerProperties), true);
}

void RoomServer::On(ClientSession& session, msg::JoinRandomRoom& join) {
  if (!CheckJoin(session, MessageKind::JoinRandomRoom, join.playerProperties)) return;
  Room* room = session.space->FindRandom(join.filter, join.expectedMaxPlayers);
  // FindRandom looks at seats but not at the byte limit on player properties, so its pick is
  // checked again; a refused pick is answered as NoMatch.
  if (room != nullptr && JoinRefusal(*room, join.playerProperties)) room = nullptr;
  if (room == nullptr) {
    Fail(session, MessageKind::JoinRandomRoom, FailureCode::NoMatch, "No open room matches.");
    return;
  }
  Enter(session, *room, std::move(join.playerProperties), false);
}

// Callers have already settled that the session may enter. The order matters: the member is added
// before the list entry, snapshot and PlayerJoined are built from the room, and RoomJoined goes
// out before the cached packets, which make sense only to a client that has the room.
void RoomServer::Enter(ClientSession& session, Room& room, ValueMap playerProperties, bool created) {
  session.space->Listing().Leave(session.link);
  session.state = ClientSession::State::InRoom;
  session.room = &room;
  session.actor = room.AddMember(session.link, session.nickname, std::move(playerProperties));
  session.space->Relist(room);
  Send(session.link, msg::RoomJoined{created, room.Snapshot(session.actor)});
  SendToRoom(room, msg::PlayerJoined{room.FindMember(session.actor)->info}, session.actor);
  // The joiner rebuilds the room from the cache, in the order the room saw it.
  for (const RoomCache::Entry& entry : room.Cache().Entries()) {
    if (transport.Send(session.link, Channel::Reliable, entry.packet)) ++counters.messagesOut;
  }
}

void RoomServer::On(ClientSession& session, msg::LeaveRoom&) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::LeaveRoom, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  LeaveCurrentRoom(session);
  Send(session.link, msg::RoomLeft{});
}

// Serves both a requested leave and a dropped session, so it sends the leaver nothing itself. The
// session is reset first, and the locals carry the room and actor through the rest.
void RoomServer::LeaveCurrentRoom(ClientSession& session) {
  Room* room = session.room;
  int32_t actor = session.actor;
  session.room = nullptr;
  session.actor = 0;
  session.state = ClientSession::State::OnMaster;
  if (room == nullptr) return;
  std::vector<Room::NetworkObject> orphans = room->RemoveMember(actor);
  // The leaver is no longer a member, so a skip of 0, meaning nobody, reaches exactly those who
  // stay. Each object is named by its first view id.
  for (const Room::NetworkObject& object : orphans) SendToRoom(*room, msg::DestroyObject{0, object.viewIds.front()}, 0);
  // The master is already re-chosen: the others learn the new one with the leave itself.
  SendToRoom(*room, msg::PlayerLeft{actor, room->Master()}, 0);
  if (room->IsEmpty()) {
    // This destroys the room, so the local pointer must not be used afterwards.
    session.space->Remove(room->Name());
  } else {
    session.space->Relist(*room);
  }
}

void RoomServer::On(ClientSession& session, msg::RoomProperties& change) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::RoomProperties, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  Room& room = *session.room;
  if ((change.open || change.visible) && session.actor != room.Master()) {
    Fail(session, MessageKind::RoomProperties, FailureCode::NotPermitted, "Only the master opens or shows the room.");
    return;
  }
  // Only keys are compared, so removing a reserved key with a null value needs the master too.
  bool reserved = std::any_of(change.properties.begin(), change.properties.end(),
                              [&](const auto& entry) { return IsOneOf(entry.first, options.masterOnlyRoomKeys); });
  if (reserved && session.actor != room.Master()) {
    Fail(session, MessageKind::RoomProperties, FailureCode::NotPermitted, "Only the master sets that room property.");
    return;
  }
  // The merged result is measured, so a change that removes as much as it adds still passes in a
  // full room. Every refusal comes before MergeProperties, so a refused change leaves nothing half
  // applied.
  if (!RoomPropertiesFit(Merged(room.Options().properties, change.properties), room.Options().lobbyProperties)) {
    Fail(session, MessageKind::RoomProperties, FailureCode::InvalidArguments, "Too many room properties.");
    return;
  }
  room.MergeProperties(change.properties);
  if (change.open) room.Options().open = *change.open;
  if (change.visible) room.Options().visible = *change.visible;
  // The sender is filled in from the session, whatever the client wrote. Nulls are relayed as they
  // came, so the others can remove the same keys.
  change.sender = session.actor;
  SendToRoom(room, change, session.actor);
  session.space->Relist(room);
}

void RoomServer::On(ClientSession& session, msg::PlayerProperties& change) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::PlayerProperties, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  if (change.actor != 0 && change.actor != session.actor) {
    Fail(session, MessageKind::PlayerProperties, FailureCode::NotPermitted, "A player sets only its own properties.");
    return;
  }
  Room& room = *session.room;
  Room::Member* member = room.FindMember(session.actor);
  ValueMap merged = Merged(member->info.properties, change.properties);
  if (!PlayerPropertiesFit(merged)) {
    Fail(session, MessageKind::PlayerProperties, FailureCode::InvalidArguments, "Too many player properties.");
    return;
  }
  // The player's old share is taken out before the new one is added: in a room at 1000 bytes,
  // going from 200 to 300 is checked as 800 + 300 = 1100. Counting both shares would refuse
  // changes that fit.
  size_t others = room.PlayerBytes() - Room::SnapshotBytes(ValueCodec::MapBytes(member->info.properties));
  if (others + Room::SnapshotBytes(ValueCodec::MapBytes(merged)) > options.maxRoomPlayerBytes) {
    Fail(session, MessageKind::PlayerProperties, FailureCode::InvalidArguments, "The room's player properties are full.");
    return;
  }
  member->info.properties = std::move(merged);
  change.actor = session.actor;
  SendToRoom(*session.room, change, session.actor);
}

void RoomServer::On(ClientSession& session, msg::Nickname& change) {
  // Kept outside a room too, since Enter hands the session's nickname to the next room.
  session.nickname = NameRules::SanitiseNickname(change.nickname);
  if (session.state != ClientSession::State::InRoom) return;
  session.room->FindMember(session.actor)->info.nickname = session.nickname;
  SendToRoom(*session.room, msg::Nickname{session.actor, session.nickname}, session.actor);
}

bool RoomServer::OwnsViewRange(const ClientSession& session, int32_t viewId) const {
  // Each actor has a block of ids whose first number is left out: with blocks of 1000, actor 2 may
  // use 2001 to 2999. The 64-bit product keeps a large actor number from overflowing.
  int64_t first = static_cast<int64_t>(session.actor) * options.viewsPerActor;
  return viewId > first && viewId < first + options.viewsPerActor;
}

void RoomServer::On(ClientSession& session, msg::CreateObject& creation) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::CreateObject, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  bool valid = NameRules::IsValidIdentifier(creation.templateName) && Finite(creation.position) &&
               Finite(creation.rotation) && creation.data.IsFinite() &&
               std::all_of(creation.viewIds.begin(), creation.viewIds.end(),
                           [&](int32_t view) { return OwnsViewRange(session, view); });
  if (creation.sceneLoad != session.room->SceneLoad()) {
    // Made before the master's room-wide load reached its owner: its scene is gone everywhere.
    Fail(session, MessageKind::CreateObject, FailureCode::NotAllowedInState, "The scene it was made in is gone.");
    return;
  }
  if (!valid) {
    Fail(session, MessageKind::CreateObject, FailureCode::InvalidArguments, "Invalid creation.");
    return;
  }
  creation.owner = session.actor;
  // Encoded once, after the owner is filled in: the same bytes are measured for the cache, sent to
  // the room and stored for later joiners. The send comes before AddCreation because that call
  // moves the packet away.
  std::vector<uint8_t> packet = MessageCodec::Encode(creation);
  if (!CacheHasRoom(session, packet.size())) {
    Fail(session, MessageKind::CreateObject, FailureCode::NotPermitted, "The room cache is full.");
    return;
  }
  if (!session.room->AddObject(session.actor, creation.viewIds)) {
    Fail(session, MessageKind::CreateObject, FailureCode::InvalidArguments, "Invalid creation.");
    return;
  }
  SendPacketToRoom(*session.room, packet, session.actor, Channel::Reliable);
  session.room->Cache().AddCreation(creation, std::move(packet));
}

bool RoomServer::CacheHasRoom(const ClientSession& session, size_t packetBytes) const {
  const RoomCache& cache = session.room->Cache();
  size_t cost = RoomCache::CostOf(packetBytes);
  // The entry count must be below its limit because one more is coming, while the byte sums
  // already include the new cost and may reach theirs exactly. The limit per sender keeps one
  // member from filling the cache for everyone.
  return cache.Entries().size() < options.maxCacheEntries && cache.Bytes() + cost <= options.maxCacheBytes &&
         cache.BytesFrom(session.actor) + cost <= options.maxCacheBytesPerSender;
}

void RoomServer::On(ClientSession& session, msg::DestroyObject& destroy) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::DestroyObject, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  Room& room = *session.room;
  bool isMaster = session.actor == room.Master();
  // Scene views are not looked up as network objects, so there is no owner to compare: the master
  // alone may destroy them, and only the cache has to forget them.
  if (IsSceneView(destroy.viewId)) {
    if (!isMaster) {
      Fail(session, MessageKind::DestroyObject, FailureCode::NotPermitted, "Only the master destroys scene objects.");
      return;
    }
    room.Cache().DropObject({destroy.viewId});
  } else {
    const Room::NetworkObject* object = room.FindObject(destroy.viewId);
    if (object == nullptr) {
      // Already gone, perhaps with its owner; nothing to tell anyone.
      ++counters.refused;
      return;
    }
    if (object->owner != session.actor && !isMaster) {
      Fail(session, MessageKind::DestroyObject, FailureCode::NotPermitted, "Only the owner or the master destroys it.");
      return;
    }
    // The cache comes first because it needs the object's view ids, and the pointer must not be
    // used once RemoveObject has run.
    room.Cache().DropObject(object->viewIds);
    room.RemoveObject(destroy.viewId);
  }
  destroy.sender = session.actor;
  SendToRoom(room, destroy, session.actor);
}

void RoomServer::On(ClientSession& session, msg::RemoteCall& call) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::RemoteCall, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  Room& room = *session.room;
  if (!NameRules::IsValidIdentifier(call.method) || !AllFinite(call.arguments) || call.viewId <= 0) {
    Fail(session, MessageKind::RemoteCall, FailureCode::InvalidArguments, "Invalid remote call.");
    return;
  }
  if (!IsSceneView(call.viewId) && room.ViewOwner(call.viewId) == 0) {
    // Calls may race a destroy; the view is gone, so is the call.
    ++counters.refused;
    return;
  }
  // Chat has limits of its own on top of the message rate. The token is taken last, so a line
  // refused for buffering or length does not use up the sender's allowance.
  if (IsOneOf(call.method, options.chatMethods)) {
    if (IsBuffered(call.target)) {
      Fail(session, MessageKind::RemoteCall, FailureCode::NotPermitted, "Chat is not buffered.");
      return;
    }
    if (ValueCodec::ArrayBytes(call.arguments) > options.maxChatBytes) {
      Fail(session, MessageKind::RemoteCall, FailureCode::InvalidArguments, "The chat line is too long.");
      return;
    }
    if (!session.chat.Take(now)) {
      Fail(session, MessageKind::RemoteCall, FailureCode::RateLimited, "Too many chat lines.");
      return;
    }
  }
  call.sender = session.actor;
  call.serverTime = now;
  if (call.target == RemoteTarget::Master) {
    // Goes to one link and is never cached. When the master calls itself there is nothing to send,
    // and that is not an error.
    if (room.Master() != session.actor) Send(room.Members().at(room.Master()).link, call);
    return;
  }
  std::vector<uint8_t> packet = MessageCodec::Encode(call);
  // Checked before anything is sent: a buffered call that reached the present members but not the
  // cache would leave later joiners with a different room.
  if (IsBuffered(call.target) && !CacheHasRoom(session, packet.size())) {
    Fail(session, MessageKind::RemoteCall, FailureCode::NotPermitted, "The room cache is full.");
    return;
  }
  SendPacketToRoom(room, packet, session.actor, Channel::Reliable);
  if (IsBuffered(call.target)) room.Cache().AddCall(call, std::move(packet));
}

void RoomServer::On(ClientSession& session, msg::Stream& stream) {
  if (session.state != ClientSession::State::InRoom) {
    ++counters.refused;
    return;
  }
  Room& room = *session.room;
  // Scene views belong to whoever is master now, so the right to stream them moves with the
  // master. A refused stream is counted but not answered, so a client that has just lost a view is
  // not sent an error for each update.
  int32_t owner = IsSceneView(stream.viewId) ? room.Master() : room.ViewOwner(stream.viewId);
  if (owner != session.actor || !StreamLimits::Within(stream.values)) {
    ++counters.refused;
    return;
  }
  stream.sender = session.actor;
  SendToRoom(room, stream, session.actor, Channel::Unreliable);
}

void RoomServer::On(ClientSession& session, msg::Event& event) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::Event, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  // Events have a bucket of their own besides the message limit. Only a reliable one over it is
  // answered, as an unreliable one may be lost anyway.
  if (!session.events.Take(now)) {
    ++counters.refused;
    if (event.reliable) Fail(session, MessageKind::Event, FailureCode::RateLimited, "Too many events.");
    return;
  }
  Room& room = *session.room;
  event.sender = session.actor;
  Channel channel = event.reliable ? Channel::Reliable : Channel::Unreliable;
  switch (event.receivers) {
    case EventReceivers::Others:
      SendToRoom(room, event, session.actor, channel);
      break;
    case EventReceivers::All:
      // A skip of 0 skips nobody, so the sender gets its own event back, unlike a remote call,
      // which is not returned to its caller.
      SendToRoom(room, event, 0, channel);
      break;
    case EventReceivers::Master:
      Send(room.Members().at(room.Master()).link, event, channel);
      break;
  }
}

void RoomServer::On(ClientSession& session, msg::LoadScene& load) {
  if (session.state != ClientSession::State::InRoom) {
    Fail(session, MessageKind::LoadScene, FailureCode::NotAllowedInState, "Not in a room.");
    return;
  }
  Room& room = *session.room;
  if (session.actor != room.Master()) {
    Fail(session, MessageKind::LoadScene, FailureCode::NotPermitted, "Only the master loads for the room.");
    return;
  }
  if (!NameRules::IsValidIdentifier(load.scene)) {
    Fail(session, MessageKind::LoadScene, FailureCode::InvalidArguments, "Invalid scene name.");
    return;
  }
  load.sender = session.actor;
  // The scene is published before the message goes out, so the counter travels with the load.
  // CreateObject then compares each creation with the room's current SceneLoad and refuses those
  // that differ.
  load.loadCounter = room.PublishScene(load.scene);
  SendToRoom(room, load, session.actor);
}

// The cause must be sent before the link is closed. A caller that holds a reference to the session
// must return at once, as it is destroyed here.
void RoomServer::Kick(LinkId link, DisconnectCause cause) {
  Send(link, msg::Disconnect{cause});
  transport.Close(link);
  DropSession(link);
}

void RoomServer::Shutdown() {
  // The links are copied first because Kick erases from sessions, which would invalidate the
  // loop's iterator. The flush follows at once because no Pump need come after.
  std::vector<LinkId> links;
  for (const auto& [link, session] : sessions) links.push_back(link);
  for (LinkId link : links) Kick(link, DisconnectCause::ServerDisconnect);
  transport.Flush();
}

// The one place where a session is erased. A second call for the same link does nothing, so a
// Disconnected event that follows a close does no harm.
void RoomServer::DropSession(LinkId link) {
  auto found = sessions.find(link);
  if (found == sessions.end()) return;
  ClientSession& session = found->second;
  // Has to come before the namespace can be erased, because leaving uses session.space and tells
  // the remaining members.
  if (session.state == ClientSession::State::InRoom) LeaveCurrentRoom(session);
  if (auto counted = linksPerAddress.find(session.address); counted != linksPerAddress.end() && --counted->second == 0) {
    linksPerAddress.erase(counted);
  }
  if (session.space != nullptr) {
    session.space->Listing().Leave(link);
    // A namespace lives as long as somebody is connected to it: versions are the clients' to
    // name, so empty ones must not pile up.
    if (--namespaceClients[session.spaceKey] == 0) {
      namespaceClients.erase(session.spaceKey);
      namespaces.erase(session.spaceKey);
    }
  }
  sessions.erase(found);
}

void RoomServer::Fail(ClientSession& session, MessageKind operation, FailureCode code, std::string text) {
  ++counters.refused;
  Send(session.link, msg::OperationFailed{operation, code, std::move(text)});
}

void RoomServer::PublishRoomLists() {
  for (auto& [key, space] : namespaces) {
    // Called on every pump; the listing decides which readers are due. One packet may serve
    // several links, and the bytes are counted per link: 1000 bytes to 3 links add 3000.
    space->Listing().Publish(now, [&](std::span<const LinkId> links, const std::vector<uint8_t>& packet) {
      counters.messagesOut += transport.SendToEach(links, Channel::Reliable, packet);
      counters.roomListBytesOut += packet.size() * links.size();
    });
  }
}

void RoomServer::Send(LinkId link, const Message& message, Channel channel) {
  if (transport.Send(link, channel, MessageCodec::Encode(message))) ++counters.messagesOut;
}

// The skipped actor is left out, with 0 for none. A room whose lone member is skipped gives 1 <= 1
// and returns early; with a skip of 0 the same room gives 1 <= 0 and the message is sent.
void RoomServer::SendToRoom(const Room& room, const Message& message, int32_t skip, Channel channel) {
  // Nobody to tell, nothing to encode.
  if (room.Members().size() <= (room.Members().contains(skip) ? 1u : 0u)) return;
  SendPacketToRoom(room, MessageCodec::Encode(message), skip, channel);
}

void RoomServer::SendPacketToRoom(const Room& room, std::span<const uint8_t> packet, int32_t skip, Channel channel) {
  // The list is a member reused by each broadcast, so its contents hold only until the next one.
  recipients.clear();
  for (const auto& [actor, member] : room.Members()) {
    if (actor != skip) recipients.push_back(member.link);
  }
  if (recipients.empty()) return;
  counters.messagesOut += transport.SendToEach(recipients, channel, packet);
}

const RoomNamespace* RoomServer::FindNamespace(const std::string& application, const std::string& version,
                                               const std::string& region) const {
  // Uses find, so asking about an unknown namespace does not create one as the [] in Hello does.
  auto found = namespaces.find(NamespaceKey(application, version, region));
  return found == namespaces.end() ? nullptr : found->second.get();
}

const Room* RoomServer::FindRoom(const std::string& application, const std::string& version,
                                 const std::string& region, const std::string& name) const {
  const RoomNamespace* space = FindNamespace(application, version, region);
  // An unknown namespace and an unknown room both give null. The room is destroyed when its last
  // member leaves, so the pointer should not be kept across a Pump.
  return space == nullptr ? nullptr : space->Find(name);
}

const ClientSession* RoomServer::FindSession(LinkId link) const {
  auto found = sessions.find(link);
  return found == sessions.end() ? nullptr : &found->second;
}

}  // namespace redline
