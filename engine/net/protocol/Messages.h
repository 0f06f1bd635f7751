#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/DisconnectCause.h"
#include "net/protocol/EventReceivers.h"
#include "net/protocol/FailureCode.h"
#include "net/protocol/MessageKind.h"
#include "net/protocol/PlayerInfo.h"
#include "net/protocol/RemoteTarget.h"
#include "net/protocol/RoomListEntry.h"
#include "net/protocol/RoomSettings.h"
#include "net/protocol/RoomSnapshot.h"
#include "net/protocol/Value.h"

// The message records of the room service, one plain record per message kind. Records that
// travel both ways carry a sender or actor field: a client's value is ignored and the server
// stamps the true one before relaying, so nobody can speak for another player.
namespace redline::msg {

// Client -> server, first message of a connection.
struct Hello {
  static constexpr MessageKind Kind = MessageKind::Hello;
  std::string application;
  std::string version;
  std::string region;  // empty or "auto": the server's default region
  std::string nickname;
  bool operator==(const Hello&) const = default;
};

// Server -> client: the connection is ready ("on master").
struct Welcome {
  static constexpr MessageKind Kind = MessageKind::Welcome;
  std::string region;  // the region actually used
  double serverTime = 0;
  bool operator==(const Welcome&) const = default;
};

// Clock samples, unreliable channel.
struct Ping {
  static constexpr MessageKind Kind = MessageKind::Ping;
  double clientTime = 0;
  bool operator==(const Ping&) const = default;
};

struct Pong {
  static constexpr MessageKind Kind = MessageKind::Pong;
  double clientTime = 0;
  double serverTime = 0;
  bool operator==(const Pong&) const = default;
};

// Either side, just before it closes the link.
struct Disconnect {
  static constexpr MessageKind Kind = MessageKind::Disconnect;
  DisconnectCause cause = DisconnectCause::None;
  bool operator==(const Disconnect&) const = default;
};

struct JoinLobby {
  static constexpr MessageKind Kind = MessageKind::JoinLobby;
  bool operator==(const JoinLobby&) const = default;
};

struct LobbyJoined {
  static constexpr MessageKind Kind = MessageKind::LobbyJoined;
  bool operator==(const LobbyJoined&) const = default;
};

struct LeaveLobby {
  static constexpr MessageKind Kind = MessageKind::LeaveLobby;
  bool operator==(const LeaveLobby&) const = default;
};

struct LobbyLeft {
  static constexpr MessageKind Kind = MessageKind::LobbyLeft;
  bool operator==(const LobbyLeft&) const = default;
};

// One page of the lobby's room list. A list that starts over (reset: forget every room listed
// before) and the changes since the previous page both come in pages that fit a packet; more
// says further pages of the same update follow. removed=true marks a room that was listed and
// is gone or hidden now.
struct RoomList {
  static constexpr MessageKind Kind = MessageKind::RoomList;
  bool reset = false;
  bool more = false;
  std::vector<RoomListEntry> rooms;
  bool operator==(const RoomList&) const = default;
};

// An empty name asks the server to choose a unique one.
struct CreateRoom {
  static constexpr MessageKind Kind = MessageKind::CreateRoom;
  std::string name;
  RoomSettings options;
  ValueMap playerProperties;
  bool operator==(const CreateRoom&) const = default;
};

struct JoinRoom {
  static constexpr MessageKind Kind = MessageKind::JoinRoom;
  std::string name;
  ValueMap playerProperties;
  bool operator==(const JoinRoom&) const = default;
};

struct JoinOrCreateRoom {
  static constexpr MessageKind Kind = MessageKind::JoinOrCreateRoom;
  std::string name;
  RoomSettings options;
  ValueMap playerProperties;
  bool operator==(const JoinOrCreateRoom&) const = default;
};

// filter keys must be lobby-listed properties of the room with equal typed values;
// expectedMaxPlayers 0 accepts any maximum.
struct JoinRandomRoom {
  static constexpr MessageKind Kind = MessageKind::JoinRandomRoom;
  ValueMap filter;
  uint8_t expectedMaxPlayers = 0;
  ValueMap playerProperties;
  bool operator==(const JoinRandomRoom&) const = default;
};

// The answer to any of the four joins. Cached creations and buffered calls follow it.
struct RoomJoined {
  static constexpr MessageKind Kind = MessageKind::RoomJoined;
  bool created = false;
  RoomSnapshot room;
  bool operator==(const RoomJoined&) const = default;
};

// A refused operation; operation is the kind of the request.
struct OperationFailed {
  static constexpr MessageKind Kind = MessageKind::OperationFailed;
  MessageKind operation = MessageKind::JoinRoom;
  FailureCode code = FailureCode::NoMatch;
  std::string message;
  bool operator==(const OperationFailed&) const = default;
};

struct LeaveRoom {
  static constexpr MessageKind Kind = MessageKind::LeaveRoom;
  bool operator==(const LeaveRoom&) const = default;
};

struct RoomLeft {
  static constexpr MessageKind Kind = MessageKind::RoomLeft;
  bool operator==(const RoomLeft&) const = default;
};

struct PlayerJoined {
  static constexpr MessageKind Kind = MessageKind::PlayerJoined;
  PlayerInfo player;
  bool operator==(const PlayerJoined&) const = default;
};

// Carries the master after the leave, so a client updates the master and the count before
// it reports the leave.
struct PlayerLeft {
  static constexpr MessageKind Kind = MessageKind::PlayerLeft;
  int32_t actor = 0;
  int32_t masterActor = 0;
  bool operator==(const PlayerLeft&) const = default;
};

// Both ways: custom properties are merged (a null value removes the key); open and visible are
// changed only when present and only by the master.
struct RoomProperties {
  static constexpr MessageKind Kind = MessageKind::RoomProperties;
  int32_t sender = 0;
  ValueMap properties;
  std::optional<bool> open;
  std::optional<bool> visible;
  bool operator==(const RoomProperties&) const = default;
};

// Both ways: merged into the properties of actor, which must be the sender's own.
struct PlayerProperties {
  static constexpr MessageKind Kind = MessageKind::PlayerProperties;
  int32_t actor = 0;
  ValueMap properties;
  bool operator==(const PlayerProperties&) const = default;
};

// Both ways: the sender's nickname (the server sanitises it and stamps the actor).
struct Nickname {
  static constexpr MessageKind Kind = MessageKind::Nickname;
  int32_t actor = 0;
  std::string nickname;
  bool operator==(const Nickname&) const = default;
};

// Networked creation; viewIds[0] names the object. Owner is stamped by the server. sceneLoad
// is the room's scene load the creator made it in: one that arrives after a newer load belongs
// to a scene that is gone.
struct CreateObject {
  static constexpr MessageKind Kind = MessageKind::CreateObject;
  int32_t owner = 0;
  std::vector<int32_t> viewIds;
  std::string templateName;
  NetVector3 position;
  NetQuaternion rotation;
  uint8_t group = 0;
  Value data;
  uint32_t sceneLoad = 0;
  bool operator==(const CreateObject&) const = default;
};

// Destroys the object whose first view is viewId, by its owner or the master.
struct DestroyObject {
  static constexpr MessageKind Kind = MessageKind::DestroyObject;
  int32_t sender = 0;
  int32_t viewId = 0;
  bool operator==(const DestroyObject&) const = default;
};

struct RemoteCall {
  static constexpr MessageKind Kind = MessageKind::RemoteCall;
  int32_t sender = 0;
  int32_t viewId = 0;
  std::string method;
  RemoteTarget target = RemoteTarget::All;
  ValueArray arguments;
  double serverTime = 0;  // stamped by the server
  bool operator==(const RemoteCall&) const = default;
};

// One view's observed state for one send tick; unreliable, newer sequence wins.
struct Stream {
  static constexpr MessageKind Kind = MessageKind::Stream;
  int32_t sender = 0;
  int32_t viewId = 0;
  uint32_t sequence = 0;
  ValueArray values;
  bool operator==(const Stream&) const = default;
};

// Codes 0-199 belong to the game.
struct Event {
  static constexpr MessageKind Kind = MessageKind::Event;
  int32_t sender = 0;
  uint8_t code = 0;
  Value content;
  EventReceivers receivers = EventReceivers::Others;
  bool reliable = true;
  bool operator==(const Event&) const = default;
};

// The master publishes the room's scene; loadCounter is stamped by the server.
struct LoadScene {
  static constexpr MessageKind Kind = MessageKind::LoadScene;
  int32_t sender = 0;
  std::string scene;
  uint32_t loadCounter = 0;
  bool operator==(const LoadScene&) const = default;
};

}  // namespace redline::msg

namespace redline {

using Message =
    std::variant<msg::Hello, msg::Welcome, msg::Ping, msg::Pong, msg::Disconnect, msg::JoinLobby, msg::LobbyJoined,
                 msg::LeaveLobby, msg::LobbyLeft, msg::RoomList, msg::CreateRoom, msg::JoinRoom, msg::JoinOrCreateRoom,
                 msg::JoinRandomRoom, msg::RoomJoined, msg::OperationFailed, msg::LeaveRoom, msg::RoomLeft,
                 msg::PlayerJoined, msg::PlayerLeft, msg::RoomProperties, msg::PlayerProperties, msg::Nickname,
                 msg::CreateObject, msg::DestroyObject, msg::RemoteCall, msg::Stream, msg::Event, msg::LoadScene>;

inline MessageKind KindOf(const Message& message) {
  return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::Kind; }, message);
}

}  // namespace redline
