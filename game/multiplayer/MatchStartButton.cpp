/*
 * Runs the mode menu: a click picks a mode, joins or creates the room named after it, and a
 * countdown starts once enough players are in. selectedMode is the thread through all of it; the
 * room reports do nothing for the menu while it is null. waitingForNewRoom carries a join over to
 * the next master or lobby report, and leaveOnJoin marks a join whose answer is no longer wanted.
 * Each device in the room runs the countdown, but only the master goes on to close the room and
 * load the scene.
 */
#include "multiplayer/MatchStartButton.h"

#include <cmath>
#include <cstdint>

#include "core/LogSink.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"

namespace redline {
namespace {

std::string WaitingText(const MatchStartButton::GameModeButton& mode) {
  return "Waiting for players... (" + std::to_string(mode.requiredPlayers) + " required, " +
         std::to_string(mode.maxPlayers) + " max)";
}

}  // namespace

void MatchStartButton::GameModeButton::Describe(TypeBuilder<GameModeButton>& t) {
  t.Field("modeName", &GameModeButton::modeName)
      .Field("matchType", &GameModeButton::matchType)
      .Field("sceneName", &GameModeButton::sceneName)
      .Field("randomScenes", &GameModeButton::randomScenes)
      .Field("randomSceneImages", &GameModeButton::randomSceneImages)
      .Field("button", &GameModeButton::button)
      .Field("requiredPlayers", &GameModeButton::requiredPlayers)
      .Field("maxPlayers", &GameModeButton::maxPlayers)
      .Field("countdownTime", &GameModeButton::countdownTime)
      .Field("playerCountText", &GameModeButton::playerCountText);
}

void MatchStartButton::Describe(TypeBuilder<MatchStartButton>& t) {
  t.Field("gameModeButtons", &MatchStartButton::gameModeButtons)
      .Field("statusText", &MatchStartButton::statusText)
      .Field("startingPanel", &MatchStartButton::startingPanel)
      .Field("startingPanelText", &MatchStartButton::startingPanelText)
      .Field("randomPreviewPanel", &MatchStartButton::randomPreviewPanel)
      .Field("randomPreviewImage", &MatchStartButton::randomPreviewImage)
      .Field("randomPreviewText", &MatchStartButton::randomPreviewText)
      .Field("previewDuration", &MatchStartButton::previewDuration)
      .Field("previewCanvasGroup", &MatchStartButton::previewCanvasGroup)
      .Method("CancelWaiting", &MatchStartButton::CancelWaiting);
}

void MatchStartButton::OnFirstFrame() {
  NetworkSystem::Current().EnableAutomaticSceneSync();
  RoomClient& client = DeviceRoom::Client();
  // A menu reached with the connection already up (it came back during a match) hears no
  // master-ready report: it says so at once.
  const bool connected = client.IsConnectedAndReady() && !client.InRoom();
  if (client.InRoom()) {
    // The lobby follows when the master is ready again.
    client.LeaveRoom();
  } else if (client.IsConnected()) {
    client.JoinLobby();
  } else {
    client.Connect();
  }
  if (startingPanel) startingPanel->SetActive(false);
  if (randomPreviewPanel) randomPreviewPanel->SetActive(false);
  // Uses the state read at the top, before LeaveRoom, JoinLobby or Connect could change it.
  statusText->SetText(connected ? "Connected to server!" : "Ready to connect.");
  for (GameModeButton& mode : gameModeButtons) {
    if (!mode.button) continue;
    // The records never move once loaded, so each listener keeps its own.
    GameModeButton* record = &mode;
    mode.button->onClick.AddListener(*this, [this, record] { OnMatchButtonClicked(*record); });
  }
}

// Ends the old selection's countdown before replacing it, then goes by the client's state: a room
// is left first and the join follows the next master report, a ready client joins at once, one
// entering the lobby waits for it, and the rest connect.
void MatchStartButton::OnMatchButtonClicked(GameModeButton& mode) {
  StopCountdown();
  selectedMode = &mode;
  // A new choice starts again at the unnumbered room, whatever number the last search had reached.
  roomNumber = 1;
  if (startingPanel) {
    startingPanel->SetActive(true);
    startingPanelText->SetText(WaitingText(mode));
  }
  RoomClient& client = DeviceRoom::Client();
  if (client.InRoom()) {
    statusText->SetText("Leaving " + client.Room()->Name() + "...");
    // Set before leaving, because OnRoomLeft and OnMasterReady both read it: the first to choose
    // its status text, the second to join the new room instead of the lobby.
    waitingForNewRoom = true;
    client.LeaveRoom();
  } else if (client.IsConnectedAndReady()) {
    CreateOrJoinRoom();
  } else if (client.State() == ClientState::JoiningLobby) {
    // Connected, between the master server and the lobby: the join follows the lobby's report
    // rather than a connect the service would refuse.
    waitingForNewRoom = true;
  } else {
    statusText->SetText("Connecting to server...");
    client.Connect();
  }
}

void MatchStartButton::CreateOrJoinRoom() {
  if (selectedMode == nullptr) return;
  RoomSettings options;
  // The service's maximum is one byte: 300 players make a room of 44.
  options.maxPlayers = static_cast<uint8_t>(selectedMode->maxPlayers);
  // A request turned down on the spot changes no status and starts no timeout.
  if (!DeviceRoom::Client().JoinOrCreateRoom(RoomName(), options)) return;
  statusText->SetText("Joining " + selectedMode->modeName + " room...");
  // Each attempt gets its full wait; a timer left from the previous room number would cut this one
  // short.
  StopRoutine(joinTimeoutRoutine);
  joinTimeoutRoutine = StartRoutine(JoinTimeout(selectedMode->modeName));
}

// Built from the mode and number alone, so players who pick the same mode ask for the same room
// and meet there. For a mode "Race", number 1 gives "Room_Race" and number 2 "Room_Race_2".
std::string MatchStartButton::RoomName() const {
  if (selectedMode == nullptr) return {};
  const std::string name = "Room_" + selectedMode->modeName;
  return roomNumber <= 1 ? name : name + "_" + std::to_string(roomNumber);
}

void MatchStartButton::OnJoinFailed(FailureCode code, const std::string&) {
  // A match under way closes its room; a full one takes nobody. Bounded, so a server that
  // refuses every room does not keep the client asking.
  constexpr int kMaxRooms = 100;
  if (selectedMode == nullptr || (code != FailureCode::RoomClosed && code != FailureCode::RoomFull)) return;
  // The number is raised after this test, so the last name tried ends in "_100".
  if (roomNumber >= kMaxRooms) return;
  ++roomNumber;
  CreateOrJoinRoom();
}

void MatchStartButton::OnMasterReady() {
  statusText->SetText("Connected to server!");
  // A waiting join takes the place of the lobby. The flag is cleared first, so a later report does
  // not join a second time.
  if (waitingForNewRoom) {
    waitingForNewRoom = false;
    CreateOrJoinRoom();
  } else {
    DeviceRoom::Client().JoinLobby();
  }
}

void MatchStartButton::OnLobbyJoined() {
  if (!waitingForNewRoom) return;
  waitingForNewRoom = false;
  CreateOrJoinRoom();
}

void MatchStartButton::OnRoomList(const std::vector<RoomListEntry>& rooms) {
  for (GameModeButton& mode : gameModeButtons) {
    uint64_t players = 0;
    for (const RoomListEntry& room : rooms) {
      // Matching on part of the name brings in the numbered rooms: 3 players in "Room_Race" and 2
      // in "Room_Race_2" make 5 for "Race".
      if (!room.removed && room.open && room.visible && room.name.find(mode.modeName) != std::string::npos) {
        players += room.playerCount;
      }
    }
    if (mode.playerCountText) {
      mode.playerCountText->SetText("Players: " + std::to_string(players) + "/" + std::to_string(mode.maxPlayers));
    }
  }
}

// Needs a selected mode; both callers return earlier when there is none.
void MatchStartButton::WriteRoomStatus(const char* prefix) {
  const CurrentRoom* room = DeviceRoom::Client().Room();
  size_t count = room ? room->PlayerCount() : 0;
  statusText->SetText(prefix + selectedMode->modeName + ". Players: " + std::to_string(count) + "/" +
                      std::to_string(selectedMode->maxPlayers));
}

void MatchStartButton::OnRoomJoined() {
  StopRoutine(joinTimeoutRoutine);
  // The join was cancelled or timed out before this answer came, so the room is left at once,
  // before any status or countdown.
  if (leaveOnJoin) {
    leaveOnJoin = false;
    DeviceRoom::Client().LeaveRoom();
    return;
  }
  if (selectedMode == nullptr) return;
  waitingForNewRoom = false;
  WriteRoomStatus("Joined ");
  UpdateWaitingPanel();
  CheckStartConditions();
}

void MatchStartButton::OnPlayerJoined(const PlayerInfo&) {
  if (selectedMode == nullptr) return;
  WriteRoomStatus("Player joined ");
  UpdateWaitingPanel();
  CheckStartConditions();
}

void MatchStartButton::OnPlayerLeft(const PlayerInfo&) {
  if (selectedMode == nullptr || !countdownStarted) return;
  const CurrentRoom* room = DeviceRoom::Client().Room();
  // A departure matters only when it brings the room below the requirement: with 2 required, going
  // from 3 players to 2 lets the countdown run on. A missing room counts as too few.
  if (room != nullptr && static_cast<int64_t>(room->PlayerCount()) >= selectedMode->requiredPlayers) return;
  StopCountdown();
  if (startingPanel) {
    startingPanel->SetActive(true);
    startingPanelText->SetText(WaitingText(*selectedMode));
  }
  statusText->SetText("Waiting for players...");
}

void MatchStartButton::OnRoomLeft() {
  StopCountdown();
  if (startingPanel) startingPanel->SetActive(false);
  if (randomPreviewPanel) randomPreviewPanel->SetActive(false);
  statusText->SetText("Left room.");
  // "Left room." stays on screen only while another join is waiting.
  if (!waitingForNewRoom) statusText->SetText("Ready to connect.");
}

void MatchStartButton::UpdateWaitingPanel() {
  // During a countdown the panel shows the seconds, which a late entry must not replace with the
  // waiting text.
  if (!startingPanel || countdownStarted) return;
  startingPanel->SetActive(true);
  startingPanelText->SetText(WaitingText(*selectedMode));
}

// Runs on each entry, on master and others alike, so everyone sees the seconds. countdownStarted
// stays set after the countdown has run out, so a later entry does not start a second one.
void MatchStartButton::CheckStartConditions() {
  const CurrentRoom* room = DeviceRoom::Client().Room();
  if (room == nullptr || countdownStarted) return;
  if (static_cast<int64_t>(room->PlayerCount()) < selectedMode->requiredPlayers) return;
  countdownStarted = true;
  countdownRoutine = StartRoutine(StartCountdown());
}

// Stops the preview too, since that routine ends in a scene load. Clearing the flag lets the next
// entry start a fresh countdown.
void MatchStartButton::StopCountdown() {
  StopRoutine(countdownRoutine);
  StopRoutine(previewRoutine);
  countdownStarted = false;
}

Routine MatchStartButton::StartCountdown() {
  // A click stops this routine before it changes the selection, so the record stays ours.
  const GameModeButton& mode = *selectedMode;
  float timeLeft = mode.countdownTime;
  if (startingPanel) startingPanel->SetActive(true);
  while (timeLeft > 0) {
    // Rounded up and lowered in whole seconds: a countdownTime of 2.5 shows 3, 2, 1 and takes
    // three waits.
    std::string text = "Game starting in " + std::to_string(static_cast<long long>(std::ceil(timeLeft))) + " seconds...";
    statusText->SetText(text);
    if (startingPanelText) startingPanelText->SetText(text);
    co_await WaitSeconds{1.0f};
    timeLeft -= 1.0f;
  }
  RoomClient& client = DeviceRoom::Client();
  // Asked at the end rather than the start, so if the master changes during the countdown, the new
  // one does the loading. The others follow through the scene sync enabled in OnFirstFrame.
  if (!client.IsMaster()) co_return;
  // Closed before the load, so a player who asks for this room now is refused and OnJoinFailed
  // moves on to the next number.
  client.SetRoomOpen(false);
  client.SetRoomVisible(false);
  if (mode.matchType == MatchType::Normal) {
    NetworkSystem::Current().LoadSceneForRoom(mode.sceneName);
  } else if (mode.matchType == MatchType::Random) {
    if (mode.randomScenes.empty()) {
      Log::Warning("[MatchStartButton] " + mode.modeName + " has no random scenes");
      co_return;
    }
    int drawn = Random::Range(0, static_cast<int>(mode.randomScenes.size()));
    std::string scene = mode.randomScenes[static_cast<size_t>(drawn)];
    std::optional<AssetPath> picture;
    for (size_t i = 0; i < mode.randomScenes.size(); ++i) {
      // The first entry with the drawn name supplies the picture: with scenes A, B, A, drawing the
      // third uses the first picture. A scene beyond the end of the picture list has none, and the
      // preview image keeps what it holds.
      if (mode.randomScenes[i] != scene) continue;
      if (i < mode.randomSceneImages.size()) picture = mode.randomSceneImages[i];
      break;
    }
    previewRoutine = StartRoutine(ShowRandomPreviewAndLoad(scene, picture));
  }
}

// Runs on the master only. The arguments are taken by value because StartCountdown, whose locals
// they come from, finishes while this routine is still waiting.
Routine MatchStartButton::ShowRandomPreviewAndLoad(std::string scene, std::optional<AssetPath> previewPicture) {
  if (randomPreviewPanel) {
    randomPreviewPanel->SetActive(true);
    if (randomPreviewImage && previewPicture) randomPreviewImage->picture = *previewPicture;
    if (randomPreviewText) randomPreviewText->SetText("Selected Map: " + scene);
    if (previewCanvasGroup) {
      previewCanvasGroup->SetAlpha(0.0f);
      float elapsed = 0.0f;
      while (elapsed < 1.0f) {
        elapsed += Time::FrameTime();
        // elapsed counts seconds, so the fade takes about one; the clamp catches the last step,
        // such as 0.98 + 0.05. previewDuration is waited on top of the fade.
        previewCanvasGroup->SetAlpha(MathUtil::Clamp01(elapsed));
        co_await NextFrame{};
      }
    }
  }
  co_await WaitSeconds{previewDuration};
  // The master may have left (or handed over) during the preview: the room is no longer ours to load.
  RoomClient& client = DeviceRoom::Client();
  if (!client.InRoom() || !client.IsMaster()) co_return;
  NetworkSystem::Current().LoadSceneForRoom(scene);
}

void MatchStartButton::CancelWaiting() {
  // Comes before selectedMode is cleared, as the countdown holds a reference to that record.
  StopCountdown();
  StopRoutine(joinTimeoutRoutine);
  waitingForNewRoom = false;
  selectedMode = nullptr;
  if (startingPanel) startingPanel->SetActive(false);
  RoomClient& client = DeviceRoom::Client();
  if (client.InRoom()) {
    client.LeaveRoom();
  } else if (client.State() == ClientState::Joining) {
    // The request is already out, so its answer is awaited and OnRoomJoined then leaves the room.
    leaveOnJoin = true;
  }
}

// Keeps its own copy of the name, because the selection is cleared before the message is written.
Routine MatchStartButton::JoinTimeout(std::string modeName) {
  // Real time, as the link's own timeouts: the wait is for the server, not the game.
  co_await WaitRealSeconds{kJoinTimeoutSeconds};
  // Any other state means the join was answered or the connection changed, so there is nothing to
  // give up.
  if (DeviceRoom::Client().State() != ClientState::Joining) co_return;
  leaveOnJoin = true;
  selectedMode = nullptr;
  if (startingPanel) startingPanel->SetActive(false);
  statusText->SetText("No answer from the server: could not join " + modeName + " room.");
}

void MatchStartButton::OnDisconnected(DisconnectCause) {
  StopCountdown();
  StopRoutine(joinTimeoutRoutine);
  waitingForNewRoom = false;
  // Without this, a join given up on the lost connection would make the client leave the first
  // room it enters after reconnecting.
  leaveOnJoin = false;
  selectedMode = nullptr;
  if (startingPanel) startingPanel->SetActive(false);
  if (randomPreviewPanel) randomPreviewPanel->SetActive(false);
  statusText->SetText("Ready to connect.");
}

}  // namespace redline
