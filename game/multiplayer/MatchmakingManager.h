#pragma once

#include <string>

#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;
class Label;

// A front end of two fixed modes that matches players by the lobby-listed room property
// "mode": a click fades a panel in, then joins a random room of that mode, or creates one (named
// by the service) when none is found. Once a room holds two players every client counts down
// 20 seconds, ending early at the next step at which the room is full, and the master starts
// the room-wide load of the mode's scene. A component runs one countdown in its life.
//
// Started while already connected and ready outside a room, it offers the buttons at once
// (its own connect would be refused and bring no report). Room reports that come before any
// click are ignored: they are not this front end's room.
class MatchmakingManager : public RoomCallbacksComponent {
  REDLINE_COMPONENT(MatchmakingManager)

 public:
  static void Describe(TypeBuilder<MatchmakingManager>& t);

  static constexpr const char* ModeProperty = "mode";

  Ref<Button> playMode1Button;
  Ref<Button> playMode2Button;
  Ref<Label> statusText;
  Ref<SceneObject> fadePanel;
  float fadeDuration = 0.5f;
  std::string gameSceneMode1 = "GameMap_Mode1";
  std::string gameSceneMode2 = "GameMap_Mode2";

  bool IsCountdownRunning() const { return isCountdownRunning; }
  const std::string& SelectedMode() const { return selectedMode; }
  const std::string& SelectedScene() const { return selectedScene; }

  void OnFirstFrame() override;
  void OnMasterReady() override;
  void OnRoomJoined() override;
  void OnRandomJoinFailed(FailureCode code, const std::string& message) override;
  void OnPlayerJoined(const PlayerInfo& player) override;

 private:
  void OnModeButtonClicked(const std::string& mode, const std::string& sceneName);
  void OfferModes();
  void ShowRoomAndMaybeCount();
  Routine FadeInPanelAndJoinRoom();
  Routine StartCountdown();

  bool isCountdownRunning = false;
  std::string selectedMode;
  std::string selectedScene;
};

}  // namespace redline
