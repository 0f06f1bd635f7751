#pragma once

#include <cstdint>
#include <string_view>

namespace redline {

// Where a room client is. Joining covers creating; outside a room the client is "on the master".
enum class ClientState : uint8_t {
  Initial,
  Connecting,
  OnMaster,
  JoiningLobby,
  InLobby,
  Joining,
  InRoom,
  Leaving,
  Disconnecting,
  Disconnected,
};

// Every state but Initial and Disconnected.
constexpr bool IsConnected(ClientState state) {
  return state != ClientState::Initial && state != ClientState::Disconnected;
}

// Connected and not in the middle of a step: OnMaster, InLobby and InRoom.
constexpr bool IsConnectedAndReady(ClientState state) {
  return state == ClientState::OnMaster || state == ClientState::InLobby || state == ClientState::InRoom;
}

constexpr std::string_view ToString(ClientState state) {
  constexpr std::string_view names[] = {"Initial", "Connecting", "OnMaster", "JoiningLobby", "InLobby",
                                        "Joining", "InRoom",     "Leaving",  "Disconnecting", "Disconnected"};
  return names[static_cast<uint8_t>(state)];
}

}  // namespace redline
