/*
 * Takes the player from connecting through the lobby into a random or new room, then counts down
 * to the map. OnFirstFrame picks up at whatever stage the client has reached, and the service's
 * reports drive the later steps. OnFrame advances countdownTimer, which two flags share:
 * isCountingDown for the count that loads the map, isShowingCount for the one that is only text.
 * The panel text is rebuilt from the current state at each change.
 */
#include "multiplayer/LobbyManager.h"

#include <algorithm>

#include "core/LogSink.h"
#include "core/Time.h"
#include "core/math/Rounding.h"
#include "multiplayer/DeviceRoom.h"
#include "multiplayer/NumberedRoomName.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace redline {
void LobbyManager::Describe(TypeBuilder<LobbyManager>& t) {
  t.Field("joinButton", &LobbyManager::joinButton)
      .Field("lobbyPanel", &LobbyManager::lobbyPanel)
      .Field("lobbyInfoText", &LobbyManager::lobbyInfoText)
      .Field("mapSceneName", &LobbyManager::mapSceneName)
      .Field("countdownDuration", &LobbyManager::countdownDuration);
}

void LobbyManager::OnFirstFrame() {
  lobbyPanel->SetActive(false);
  joinButton->onClick.AddListener(*this, [this] { OnJoinButtonClicked(); });
  RoomClient& client = DeviceRoom::Client();
  // A client still on its way to the lobby matches none of these branches; OnLobbyJoined enables
  // the button when it gets there.
  if (!client.IsConnected()) {
    client.Connect();
  } else if (client.State() == ClientState::OnMaster) {
    client.JoinLobby();
  } else if (client.State() == ClientState::InLobby) {
    joinButton->SetInteractable(true);
  }
  NetworkSystem::Current().EnableAutomaticSceneSync();
}

void LobbyManager::OnMasterReady() {
  Log::Info("Connected to Vorrel Master Server");
  DeviceRoom::Client().JoinLobby();
}

void LobbyManager::OnLobbyJoined() {
  Log::Info("Joined Lobby");
  joinButton->SetInteractable(true);
}

void LobbyManager::OnJoinButtonClicked() {
  Log::Info("Join Button Clicked");
  joinButton->SetInteractable(false);
  lobbyPanel->SetActive(true);
  UpdateLobbyInfoText();
  DeviceRoom::Client().JoinRandomRoom({}, 0);
}

void LobbyManager::OnRandomJoinFailed(FailureCode, const std::string&) {
  Log::Info("Failed to join random room, creating a new one");
  CreateRoom();
}

void LobbyManager::CreateRoom() {
  RoomSettings options;
  options.maxPlayers = maxPlayers;
  options.visible = true;
  options.open = true;
  DeviceRoom::Client().CreateRoom(NumberedRoomName::Draw(), options);
}

void LobbyManager::OnRoomJoined() {
  Log::Info("Joined Room: " + DeviceRoom::Client().Room()->Name());
  // Set before the text is rebuilt, since UpdateLobbyInfoText shows only the connecting line
  // without it. The count is started before that as well, so the first text already has the full
  // duration.
  hasJoinedRoom = true;
  ShowCountIfTheRoomIsFull();
  UpdateLobbyInfoText();
}

// Called from both reports because a device may enter a room that already has enough players, or
// be waiting there when the second one enters. The isShowingCount test keeps a third entry from
// restarting the seconds.
void LobbyManager::ShowCountIfTheRoomIsFull() {
  if (isShowingCount || DeviceRoom::Client().IsMaster() || static_cast<int>(DeviceRoom::PlayerCount()) < minPlayers)
    return;
  isShowingCount = true;
  countdownTimer = countdownDuration;
}

void LobbyManager::OnRoomLeft() {
  isCountingDown = false;
  isShowingCount = false;
  countdownTimer = countdownDuration;
}

void LobbyManager::OnPlayerJoined(const PlayerInfo&) {
  size_t players = DeviceRoom::PlayerCount();
  Log::Info("Player entered room. Total players: " + std::to_string(players));
  ShowCountIfTheRoomIsFull();
  UpdateLobbyInfoText();
  // Without the isCountingDown test each further entry would set the timer back: a third player
  // entering at 12 seconds leaves it at 12.
  if (static_cast<int>(players) >= minPlayers && !isCountingDown && DeviceRoom::Client().IsMaster()) {
    isCountingDown = true;
    countdownTimer = countdownDuration;
  }
}

void LobbyManager::OnPlayerLeft(const PlayerInfo&) {
  size_t players = DeviceRoom::PlayerCount();
  Log::Info("Player left room. Total players: " + std::to_string(players));
  UpdateLobbyInfoText();
  if (players <= 1) {
    isCountingDown = false;
    isShowingCount = false;
    countdownTimer = countdownDuration;
  }
}

void LobbyManager::OnFrame() {
  RoomClient& client = DeviceRoom::Client();
  if (isShowingCount) {
    if (client.IsMaster()) {
      isShowingCount = false;
      countdownTimer = countdownDuration;
    } else {
      // Held at zero, because this count ends in nothing of its own and waits there for the
      // master's load.
      countdownTimer = std::max(0.0f, countdownTimer - Time::FrameTime());
    }
    UpdateLobbyInfoText();
  }
  // The branch above lowers the timer only on a non-master and this part only on the master, so a
  // frame's time is taken off at most once.
  if (!isCountingDown || !client.IsMaster()) return;
  countdownTimer -= Time::FrameTime();
  UpdateLobbyInfoText();
  if (countdownTimer > 0) return;
  // Cleared before the load is requested, so the next frame does not request it again.
  isCountingDown = false;
  client.SetRoomOpen(false);
  NetworkSystem::Current().LoadSceneForRoom(mapSceneName);
}

void LobbyManager::UpdateLobbyInfoText() {
  if (!hasJoinedRoom) {
    lobbyInfoText->SetText("Connecting to room...");
    return;
  }
  int players = static_cast<int>(DeviceRoom::PlayerCount());
  std::string text =
      "Max Players: " + std::to_string(maxPlayers) + "\nCurrent Players: " + std::to_string(players) + "\n";
  if (players < minPlayers) {
    text += "Waiting for " + std::to_string(minPlayers - players) + " more player(s)...";
  } else {
    // Rounded up, so 19.2 shows 20 and 0.4 still shows 1; zero appears only once the time is used
    // up.
    text += "Starting in " + std::to_string(MathUtil::CeilToInt(countdownTimer)) + " seconds...";
  }
  lobbyInfoText->SetText(text);
}

void LobbyManager::OnDisconnected(DisconnectCause cause) {
  Log::Warning("Disconnected from Vorrel: " + std::string(ToString(cause)));
  lobbyPanel->SetActive(false);
  joinButton->SetInteractable(true);
  hasJoinedRoom = false;
  isCountingDown = false;
  isShowingCount = false;
}

}  // namespace redline
