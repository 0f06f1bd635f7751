#pragma once

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;
class InputField;
class Label;

// A create-room panel: creates the typed room (or a numbered one for an empty name), and lets
// the master start "Arena" for the room once two players are in. It neither connects nor turns
// scene sync on: an earlier component has. The start button is set at each join and entry
// only, not when a player leaves or the master changes.
class RoomManagerUI : public RoomCallbacksComponent {
  REDLINE_COMPONENT(RoomManagerUI)

 public:
  static void Describe(TypeBuilder<RoomManagerUI>& t);

  Ref<SceneObject> panel;
  Ref<InputField> roomNameInput;
  Ref<Button> createRoomButton;
  Ref<Button> startGameButton;
  Ref<Label> statusText;

  void ShowPanel();

  void OnFirstFrame() override;
  void OnRoomCreated() override;
  void OnRoomJoined() override;
  void OnPlayerJoined(const PlayerInfo& player) override;

 private:
  void CreateRoom();
  void StartGame();
  void CheckPlayers();
};

}  // namespace redline
