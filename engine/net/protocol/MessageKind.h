#pragma once

#include <cstdint>

namespace redline {

// The second byte of every packet (the first is the protocol version). Numbers are fixed on
// the wire: add new kinds, never renumber.
enum class MessageKind : uint8_t {
  Hello = 1,
  Welcome = 2,
  Ping = 3,
  Pong = 4,
  Disconnect = 5,
  JoinLobby = 10,
  LobbyJoined = 11,
  LeaveLobby = 12,
  LobbyLeft = 13,
  RoomList = 14,
  CreateRoom = 20,
  JoinRoom = 21,
  JoinOrCreateRoom = 22,
  JoinRandomRoom = 23,
  RoomJoined = 24,
  OperationFailed = 25,
  LeaveRoom = 26,
  RoomLeft = 27,
  PlayerJoined = 30,
  PlayerLeft = 31,
  RoomProperties = 40,
  PlayerProperties = 41,
  Nickname = 42,
  CreateObject = 50,
  DestroyObject = 51,
  RemoteCall = 52,
  Stream = 53,
  Event = 54,
  LoadScene = 55,
};

}  // namespace redline
