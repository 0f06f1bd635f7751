/*
 * Connects on the first frame, then lets one click find a room by a random join, with a new room
 * as the fallback. Both ways end in OnRoomJoined, where the scene load begins.
 */
#include "multiplayer/JoinOrCreateRoom.h"

#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"

namespace redline {
void JoinOrCreateRoom::Describe(TypeBuilder<JoinOrCreateRoom>& t) {
  t.Field("gameSceneName", &JoinOrCreateRoom::gameSceneName).Field("joinButton", &JoinOrCreateRoom::joinButton);
}

void JoinOrCreateRoom::OnFirstFrame() {
  NetworkSystem::Current().EnableAutomaticSceneSync();
  if (!DeviceRoom::Client().IsConnected()) DeviceRoom::Client().Connect();
  if (joinButton) joinButton->onClick.AddListener(*this, [this] { JoinRoom(); });
}

void JoinOrCreateRoom::JoinRoom() {
  // A click before the connection is up is not kept for later; the player has to click again.
  if (DeviceRoom::Client().IsConnected()) DeviceRoom::Client().JoinRandomRoom({}, 0);
}

void JoinOrCreateRoom::OnRandomJoinFailed(FailureCode, const std::string&) {
  RoomSettings options;
  options.maxPlayers = 10;
  DeviceRoom::Client().CreateRoom("", options);
}

void JoinOrCreateRoom::OnRoomJoined() {
  if (DeviceRoom::Client().IsMaster()) NetworkSystem::Current().LoadSceneForRoom(gameSceneName);
}

}  // namespace redline
