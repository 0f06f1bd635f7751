#pragma once

#include <cstdint>
#include <string>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;
class Label;

// The simplest counted front end: one join button puts the player into any open room, or a
// new "Room_" + number when none is found. The panel shows the room's counts and the missing
// players or the seconds left. The master counts down once a second player enters while it is
// master, and at zero closes the room (it stays visible) and starts the room-wide load.
//
// Only the master's countdown loads. The others show a count of their own, for the text only,
// from when they see the second player (which is when the master starts); one that becomes
// master drops it and, as a master, counts only after a further entry. Leaving the room ends
// a count, so none carries over into the next room. Started
// while connected outside the lobby, it joins the lobby (or, already in it, offers the button).
class LobbyManager : public RoomCallbacksComponent {
  REDLINE_COMPONENT(LobbyManager)

 public:
  static void Describe(TypeBuilder<LobbyManager>& t);

  static constexpr uint8_t maxPlayers = 10;
  static constexpr int minPlayers = 2;

  bool IsCountingDown() const { return isCountingDown; }
  float CountdownTimer() const { return countdownTimer; }
  bool HasJoinedRoom() const { return hasJoinedRoom; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnRoomJoined() override;
  void OnRoomLeft() override;
  void OnRandomJoinFailed(FailureCode code, const std::string& message) override;
  void OnPlayerJoined(const PlayerInfo& player) override;
  void OnPlayerLeft(const PlayerInfo& player) override;
  void OnLobbyJoined() override;

 private:
  void OnJoinButtonClicked();
  void CreateRoom();
  void UpdateLobbyInfoText();
  void ShowCountIfTheRoomIsFull();

  Ref<Button> joinButton;
  Ref<SceneObject> lobbyPanel;
  Ref<Label> lobbyInfoText;
  std::string mapSceneName = "Map1";
  float countdownDuration = 20.0f;
  bool isCountingDown = false;
  float countdownTimer = 0.0f;
  bool hasJoinedRoom = false;
  bool isShowingCount = false;  // not the master: its text counts down, nothing loads
};

}  // namespace redline
