#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/DataAsset.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Routine.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;
class Image;
class Label;
class PanelGroup;

// The menu's match front end. It leaves any room, connects and joins the lobby, and shows each
// mode's player count from the room list. A click on a mode joins or creates "Room_"+mode;
// every client of the room counts down once the mode's required count is in, and the master
// closes and hides the room and starts the room-wide load of the mode's scene (for a random
// mode, after previewing the drawn map on the master's screen).
//
// Room reports that arrive before any mode was clicked are ignored (the menu a battle returns
// the room to hears its players leave before anyone clicks), and the master's preview is
// stopped wherever the countdown is, and loads only while this client is still master.
//
// The waiting panel's cancel (CancelWaiting) leaves the room, or the room a join on its way
// lands in. A join with no answer within kJoinTimeoutSeconds of real time is given up, said on
// the status line, and its room left if it comes later. A lost connection stops the wait and
// takes the status back to "Ready to connect."; a menu reached while connected says it is. A
// click while the lobby is being joined joins the mode's room once it is.
//
// A started match closes its room, so while "Room_"+mode is closed or full the click goes on to
// "Room_"+mode+"_2", "_3" and so on: one match never blocks the next, and players who click
// the same mode meanwhile meet in the same room. The room list's count by substring still
// counts them all.
class MatchStartButton : public RoomCallbacksComponent {
  REDLINE_COMPONENT(MatchStartButton)

 public:
  enum class MatchType { Normal = 0, Random = 1 };

  struct GameModeButton {
    REDLINE_RECORD(GameModeButton)

   public:
    static void Describe(TypeBuilder<GameModeButton>& t);

    std::string modeName;
    MatchType matchType = MatchType::Normal;
    std::string sceneName;
    std::vector<std::string> randomScenes;
    std::vector<AssetPath> randomSceneImages;  // by the index of randomScenes; may be shorter
    Ref<Button> button;
    int requiredPlayers = 2;
    int maxPlayers = 10;
    float countdownTime = 10.0f;
    Ref<Label> playerCountText;
  };

  static void Describe(TypeBuilder<MatchStartButton>& t);

  static constexpr float kJoinTimeoutSeconds = 5.0f;

  std::vector<GameModeButton> gameModeButtons;
  Ref<Label> statusText;
  Ref<SceneObject> startingPanel;
  Ref<Label> startingPanelText;
  Ref<SceneObject> randomPreviewPanel;
  Ref<Image> randomPreviewImage;
  Ref<Label> randomPreviewText;
  float previewDuration = 3.0f;
  Ref<PanelGroup> previewCanvasGroup;

  const GameModeButton* SelectedMode() const { return selectedMode; }
  bool CountdownStarted() const { return countdownStarted; }
  bool WaitingForNewRoom() const { return waitingForNewRoom; }

  void OnFirstFrame() override;
  void CancelWaiting();

  void OnMasterReady() override;
  void OnRoomJoined() override;
  void OnRoomLeft() override;
  void OnPlayerJoined(const PlayerInfo& player) override;
  void OnPlayerLeft(const PlayerInfo& player) override;
  void OnLobbyJoined() override;
  void OnRoomList(const std::vector<RoomListEntry>& rooms) override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnJoinFailed(FailureCode code, const std::string& message) override;

  // The room a click of the selected mode goes to next: "Room_"+mode, then "_2", "_3"...
  std::string RoomName() const;

 private:
  void OnMatchButtonClicked(GameModeButton& mode);
  void CreateOrJoinRoom();
  void UpdateWaitingPanel();
  void CheckStartConditions();
  void StopCountdown();
  void ShowWaitingText();
  void WriteRoomStatus(const char* prefix);
  Routine StartCountdown();
  Routine JoinTimeout(std::string modeName);
  Routine ShowRandomPreviewAndLoad(std::string scene, std::optional<AssetPath> previewPicture);

  GameModeButton* selectedMode = nullptr;
  bool countdownStarted = false;
  RoutineHandle countdownRoutine;
  RoutineHandle previewRoutine;
  bool waitingForNewRoom = false;
  RoutineHandle joinTimeoutRoutine;
  bool leaveOnJoin = false;  // cancelled or timed out while the join was on its way
  int roomNumber = 1;  // 1 is the mode's own room
};

}  // namespace redline
