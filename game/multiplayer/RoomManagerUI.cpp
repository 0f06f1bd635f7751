/*
 * Drives a create-room panel from two buttons and the room's callbacks. The create click sends a
 * request and returns; the outcome arrives later through OnRoomCreated and OnRoomJoined. A join
 * and a later player's entry both end in CheckPlayers, which sets the start button from the player
 * count and this client's master role.
 */
#include "multiplayer/RoomManagerUI.h"

#include "multiplayer/DeviceRoom.h"
#include "multiplayer/NumberedRoomName.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"

namespace redline {
namespace {

// Room names and nicknames are other players' texts: shown as written, never as markup.
void ShowPlain(Label& status, std::string text) {
  // The flag stays off on the label, so later status lines are shown without markup too.
  status.richText = false;
  status.SetText(std::move(text));
}

}  // namespace

void RoomManagerUI::Describe(TypeBuilder<RoomManagerUI>& t) {
  t.Field("panel", &RoomManagerUI::panel)
      .Field("roomNameInput", &RoomManagerUI::roomNameInput)
      .Field("createRoomButton", &RoomManagerUI::createRoomButton)
      .Field("startGameButton", &RoomManagerUI::startGameButton)
      .Field("statusText", &RoomManagerUI::statusText)
      .Method("ShowPanel", &RoomManagerUI::ShowPanel);
}

void RoomManagerUI::OnFirstFrame() {
  panel->SetActive(false);
  createRoomButton->onClick.AddListener(*this, [this] { CreateRoom(); });
  startGameButton->onClick.AddListener(*this, [this] { StartGame(); });
  startGameButton->SetInteractable(false);
}

void RoomManagerUI::ShowPanel() { panel->SetActive(true); }

void RoomManagerUI::CreateRoom() {
  std::string name = roomNameInput->Text();
  if (name.empty()) name = NumberedRoomName::Draw();
  RoomSettings options;
  options.visible = true;
  options.open = true;
  // OnPlayerJoined spells this limit out as "/10" in its status line, so change both together.
  options.maxPlayers = 10;
  DeviceRoom::Client().CreateRoom(name, options);
  statusText->SetText("Creating room...");
}

void RoomManagerUI::OnRoomCreated() { statusText->SetText("Room created! Waiting for players..."); }

void RoomManagerUI::OnRoomJoined() {
  ShowPlain(*statusText, "Joined room: " + DeviceRoom::Client().Room()->Name());
  // Runs after the join text, because with two players in, the master's "Enough players!" line
  // replaces it.
  CheckPlayers();
}

void RoomManagerUI::OnPlayerJoined(const PlayerInfo& player) {
  ShowPlain(*statusText, player.nickname + " joined! (" + std::to_string(DeviceRoom::PlayerCount()) + "/10)");
  CheckPlayers();
}

void RoomManagerUI::CheckPlayers() {
  if (DeviceRoom::PlayerCount() >= 2 && DeviceRoom::Client().IsMaster()) {
    startGameButton->SetInteractable(true);
    statusText->SetText("Enough players! Start the game.");
  } else {
    startGameButton->SetInteractable(false);
  }
}

void RoomManagerUI::StartGame() {
  // The role is asked again at the click, as it may have changed since the button was set.
  if (DeviceRoom::Client().IsMaster()) NetworkSystem::Current().LoadSceneForRoom("Arena");
}

}  // namespace redline
