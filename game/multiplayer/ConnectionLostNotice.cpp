/*
 * Turns a disconnect cause into panel text and, outside the menu scene, a delayed trip back to the
 * menu. OnCreated settles through a device slot which notice stays; OnDisconnected shows the text
 * and keeps at most one ReturnToMenu routine running. OnMasterReady only hides the panel, so a
 * routine already waiting still finishes its trip. message_ carries the first line over to that
 * routine, which may rewrite the second one after asking for the load.
 */
#include "multiplayer/ConnectionLostNotice.h"

#include "core/Device.h"
#include "core/Objects.h"
#include "core/SceneManager.h"
#include "multiplayer/DeviceRoom.h"
#include "ui/Label.h"

namespace redline {
namespace {

struct InstanceSlot {
  Ref<ConnectionLostNotice> instance;
};

}  // namespace

void ConnectionLostNotice::Describe(TypeBuilder<ConnectionLostNotice>& t) {
  t.Field("panel", &ConnectionLostNotice::panel)
      .Field("messageText", &ConnectionLostNotice::messageText)
      .Field("menuScene", &ConnectionLostNotice::menuScene)
      .Field("returnDelay", &ConnectionLostNotice::returnDelay);
}

// There is no default case: a cause not listed also ends at the empty return, which OnDisconnected
// takes as nothing to show.
std::string ConnectionLostNotice::Message(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::ServerTimeout:
    case DisconnectCause::ClientTimeout:
      return "Connection lost: the server stopped answering.";
    case DisconnectCause::ServerDisconnect:
      return "Connection lost: the server has shut down.";
    case DisconnectCause::ConnectFailed:
    case DisconnectCause::AddressInvalid:
      return "Cannot reach the server.";
    case DisconnectCause::ServerFull:
      return "The server is full.";
    case DisconnectCause::InvalidRegion:
      return "The server does not serve this region.";
    case DisconnectCause::VersionMismatch:
      return "The server runs another version of the game.";
    case DisconnectCause::None:
    case DisconnectCause::ClientDisconnect:
    case DisconnectCause::ApplicationQuit:
      break;
  }
  return {};
}

void ConnectionLostNotice::OnCreated() {
  Ref<ConnectionLostNotice>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // A holder already marked for destruction does not count, so its replacement takes the slot
  // instead of destroying itself too.
  if (ConnectionLostNotice* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    Objects::Destroy(Object());
    return;
  }
  instance = Self<ConnectionLostNotice>();
  Objects::KeepAcrossLoads(Object());
  if (panel) panel->SetActive(false);
}

void ConnectionLostNotice::OnDisconnected(DisconnectCause cause) {
  const std::string message = Message(cause);
  if (message.empty()) return;
  message_ = message;
  const bool inMenu = GetDevice().Scenes().ActiveSceneName() == menuScene;
  if (panel) panel->SetActive(true);
  if (messageText) messageText->SetText(message + (inMenu ? "\nReconnecting..." : "\nReturning to the menu..."));
  // A further report during the wait renews the text but does not restart the delay.
  if (!inMenu && !returning_.IsRunning()) returning_ = StartRoutine(ReturnToMenu());
}

void ConnectionLostNotice::OnMasterReady() {
  if (panel) panel->SetActive(false);
}

Routine ConnectionLostNotice::ReturnToMenu() {
  // Real time: a paused game (no network at all) still goes back.
  co_await WaitRealSeconds{returnDelay};
  if (DeviceRoom::Client().InRoom()) DeviceRoom::Client().LeaveRoom();
  // The player may have reached the menu during the wait; loading it again would restart it.
  if (GetDevice().Scenes().ActiveSceneName() != menuScene) GetDevice().Scenes().LoadScene(menuScene);
  if (messageText && !DeviceRoom::Client().IsConnectedAndReady()) {
    messageText->SetText(message_ + "\nReconnecting...");
  }
}

}  // namespace redline
