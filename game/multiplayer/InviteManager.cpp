/*
 * Turns the name in the input field into an invite event for the room; an empty field sends
 * nothing from the UI.
 */
#include "multiplayer/InviteManager.h"

#include "core/LogSink.h"
#include "net/views/NetworkSystem.h"
#include "ui/InputField.h"

namespace redline {

void InviteManager::Describe(TypeBuilder<InviteManager>& t) {
  t.Field("usernameInput", &InviteManager::usernameInput)
      .Field("currentMode", &InviteManager::currentMode)
      .Method("SendInviteFromUI", &InviteManager::SendInviteFromUI);
}

void InviteManager::SendInviteFromUI() {
  const std::string& username = usernameInput->Text();
  if (!username.empty()) SendInvite(username, currentMode);
}

void InviteManager::SendInvite(const std::string& username, const std::string& mode) {
  Log::Info("Sending invite to: " + username + " for mode: " + mode);
  RoomClient& client = NetworkSystem::Current().Client();
  // The payload goes by position, nickname at index 0 and mode at index 1, so a receiver has to
  // read it in that order.
  client.SendEvent(InviteEventCode, Value(ValueArray{Value(client.LocalPlayer().nickname), Value(mode)}),
                   EventReceivers::All, true);
}

}  // namespace redline
