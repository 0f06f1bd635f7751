/*
 * Takes a click through to a room-wide scene load in steps that hand over through room reports.
 * The click stores mode and scene, then a routine fades the panel in and asks for a random room; a
 * failed join creates one. Own joins and later entries meet in ShowRoomAndMaybeCount, which starts
 * the countdown at two players. selectedMode ties the steps together: it is empty until the first
 * click, and the room handlers return early while it is.
 */
#include "multiplayer/MatchmakingManager.h"

#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"

namespace redline {
void MatchmakingManager::Describe(TypeBuilder<MatchmakingManager>& t) {
  t.Field("playMode1Button", &MatchmakingManager::playMode1Button)
      .Field("playMode2Button", &MatchmakingManager::playMode2Button)
      .Field("statusText", &MatchmakingManager::statusText)
      .Field("fadePanel", &MatchmakingManager::fadePanel)
      .Field("fadeDuration", &MatchmakingManager::fadeDuration)
      .Field("gameSceneMode1", &MatchmakingManager::gameSceneMode1)
      .Field("gameSceneMode2", &MatchmakingManager::gameSceneMode2);
}

void MatchmakingManager::OnFirstFrame() {
  NetworkSystem::Current().EnableAutomaticSceneSync();
  statusText->SetText("Connecting to server...");
  RoomClient& client = DeviceRoom::Client();
  // Read before Connect, so it describes the connection the scene was entered with. When false,
  // the buttons wait for OnMasterReady.
  bool ready = client.IsConnectedAndReady() && !client.InRoom();
  if (!client.IsConnected()) client.Connect();
  // The scene fields are read at each click, so a change made after start counts.
  playMode1Button->onClick.AddListener(*this, [this] { OnModeButtonClicked("Mode1", gameSceneMode1); });
  playMode2Button->onClick.AddListener(*this, [this] { OnModeButtonClicked("Mode2", gameSceneMode2); });
  playMode1Button->SetInteractable(false);
  playMode2Button->SetInteractable(false);
  fadePanel->SetActive(false);
  // Comes last because the lines above disable both buttons and would undo an earlier offer.
  if (ready) OfferModes();
}

void MatchmakingManager::OnMasterReady() { OfferModes(); }

void MatchmakingManager::OfferModes() {
  statusText->SetText("Connected! Choose a mode.");
  playMode1Button->SetInteractable(true);
  playMode2Button->SetInteractable(true);
}

void MatchmakingManager::OnModeButtonClicked(const std::string& mode, const std::string& sceneName) {
  selectedMode = mode;
  selectedScene = sceneName;
  StartRoutine(FadeInPanelAndJoinRoom());
}

Routine MatchmakingManager::FadeInPanelAndJoinRoom() {
  fadePanel->SetActive(true);
  PanelGroup* group = fadePanel->GetComponent<PanelGroup>();
  // A group added here starts transparent; one already on the panel keeps its alpha until the
  // first fade step.
  if (group == nullptr) {
    group = &fadePanel->AddComponent<PanelGroup>();
    group->SetAlpha(0.0f);
  }
  Ref<PanelGroup> fading = group->Self<PanelGroup>();
  float elapsed = 0.0f;
  // A fadeDuration of 0 skips the loop, and with it the division. With 0.5 and frames of 0.25 s,
  // alpha goes 0.5, 1.0, and the join is sent on the third frame.
  while (elapsed < fadeDuration) {
    elapsed += Time::FrameTime();
    fading->SetAlpha(MathUtil::Clamp01(elapsed / fadeDuration));
    co_await NextFrame{};
  }
  fading->SetAlpha(1.0f);
  statusText->SetText("Joining a " + selectedMode + " room...");
  DeviceRoom::Client().JoinRandomRoom(ValueMap{{ModeProperty, Value(selectedMode)}}, 0);
}

void MatchmakingManager::OnRandomJoinFailed(FailureCode, const std::string&) {
  if (selectedMode.empty()) return;
  statusText->SetText("No " + selectedMode + " room found. Creating one...");
  RoomSettings options;
  // The status texts spell this limit out as "/10", so they have to change with it.
  options.maxPlayers = 10;
  options.properties[ModeProperty] = Value(selectedMode);
  // Lists the mode to the lobby, where the random join of other clients filters on it.
  options.lobbyProperties = {ModeProperty};
  DeviceRoom::Client().CreateRoom("", options);
}

void MatchmakingManager::OnRoomJoined() { ShowRoomAndMaybeCount(); }

void MatchmakingManager::OnPlayerJoined(const PlayerInfo&) { ShowRoomAndMaybeCount(); }

void MatchmakingManager::ShowRoomAndMaybeCount() {
  if (selectedMode.empty()) return;
  size_t players = DeviceRoom::PlayerCount();
  statusText->SetText("In " + selectedMode + " room (" + std::to_string(players) + "/10)");
  // The second player starts counting at its own join, the first at that player's entry. The flag
  // keeps a third entry from starting another count.
  if (players > 1 && !isCountdownRunning) StartRoutine(StartCountdown());
}

Routine MatchmakingManager::StartCountdown() {
  isCountdownRunning = true;
  // Shows 20 down to 1 with a one-second wait after each, so the load comes after 20 waits unless
  // the room fills. A player leaving does not stop the count.
  int count = 20;
  while (true) {
    statusText->SetText("Starting in " + std::to_string(count) + "s... (" + std::to_string(DeviceRoom::PlayerCount()) +
                        "/10)");
    co_await WaitSeconds{1.0f};
    --count;
    const CurrentRoom* room = DeviceRoom::Client().Room();
    // The room is null once this client has left it, and a maximum of 0 must not count as full: 2
    // >= 0 would end the count at its first step.
    bool full = room != nullptr && room->MaxPlayers() != 0 && room->PlayerCount() >= room->MaxPlayers();
    if (full || count <= 0) break;
  }
  // The scene of the mode clicked last: a click while in the room still changes it.
  if (DeviceRoom::Client().IsMaster()) NetworkSystem::Current().LoadSceneForRoom(selectedScene);
}

}  // namespace redline
