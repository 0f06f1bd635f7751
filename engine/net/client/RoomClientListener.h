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

  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomListEntry>&) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(FailureCode, const std::string&) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(FailureCode, const std::string&) {}
  virtual void OnJoinRandomFailed(FailureCode, const std::string&) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEntered(const PlayerInfo&) {}
  virtual void OnPlayerLeft(const PlayerInfo&) {}
  virtual void OnMasterClientSwitched(const PlayerInfo&) {}
  virtual void OnRoomPropertiesChanged(const ValueMap&) {}
  virtual void OnPlayerPropertiesChanged(const PlayerInfo&, const ValueMap&) {}
};

}  // namespace redline
