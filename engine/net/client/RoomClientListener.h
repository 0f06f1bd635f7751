#pragma once

#include <string>
#include <vector>

#include "net/protocol/DisconnectCause.h"
#include "net/protocol/FailureCode.h"
#include "net/protocol/PlayerInfo.h"
#include "net/protocol/RoomListEntry.h"

namespace redline {

// The reports of a room client. Every method does nothing unless overridden. Reports arrive
// during the client's Pump, in registration order, never inside the request that caused them.
class RoomClientListener {
 public:
  virtual ~RoomClientListener() = default;

  virtual void OnMasterReady() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnLobbyJoined() {}
  virtual void OnLobbyLeft() {}
  virtual void OnRoomList(const std::vector<RoomListEntry>&) {}
  virtual void OnRoomCreated() {}
  virtual void OnCreateFailed(FailureCode, const std::string&) {}
  virtual void OnRoomJoined() {}
  virtual void OnJoinFailed(FailureCode, const std::string&) {}
  virtual void OnRandomJoinFailed(FailureCode, const std::string&) {}
  virtual void OnRoomLeft() {}
  virtual void OnPlayerJoined(const PlayerInfo&) {}
  virtual void OnPlayerLeft(const PlayerInfo&) {}
  virtual void OnMasterChanged(const PlayerInfo&) {}
  virtual void OnRoomPropertiesChanged(const ValueMap&) {}
  virtual void OnPlayerPropertiesChanged(const PlayerInfo&, const ValueMap&) {}
};

}  // namespace redline
