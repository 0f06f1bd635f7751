#include "settings/ConnectionIndicator.h"

#include <utility>

#include "core/Device.h"
#include "core/LogSink.h"
#include "net/views/NetworkSystem.h"

namespace redline {

void ConnectionIndicator::OnFirstFrame() {
  if (!statusImage) {
    Log::Error("Status Image is not assigned in the inspector!");
    // Disabling the component keeps the error to a single report.
    SetEnabled(false);
    return;
  }
  UpdateStatusColor();
}

void ConnectionIndicator::OnFrame() {
  // Callbacks arrive at the network pump, before the frame's updates: without this the
  // connected colour would be overwritten before it was ever drawn.
  if (std::exchange(keepCallbackColour_, false)) return;
  UpdateStatusColor();
}

void ConnectionIndicator::UpdateStatusColor() {
  const RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  if (!client.IsConnected()) Show(disconnectedColor);
  else Show(client.State() == ClientState::InLobby ? connectedColor : connectingColor);
}

void ConnectionIndicator::OnMasterReady() {
  Show(connectedColor);
  keepCallbackColour_ = true;
}

void ConnectionIndicator::OnDisconnected(DisconnectCause) { Show(disconnectedColor); }

void ConnectionIndicator::Show(const Color& color) {
  if (Image* image = statusImage.Get()) image->SetColor(color);
}

}  // namespace redline
