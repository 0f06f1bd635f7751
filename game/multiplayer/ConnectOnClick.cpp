/*
 * Ties a connection to a button click and logs what becomes of it. OnFirstFrame drops a connection
 * that is still up before it wires the button, and the callbacks report what follows.
 */
#include "multiplayer/ConnectOnClick.h"

#include "core/LogSink.h"
#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkSystem.h"
#include "ui/Button.h"

namespace redline {
void ConnectOnClick::Describe(TypeBuilder<ConnectOnClick>& t) {
  t.Field("connectButton", &ConnectOnClick::connectButton);
}

void ConnectOnClick::OnFirstFrame() {
  if (DeviceRoom::Client().IsConnected()) DeviceRoom::Client().Disconnect();
  connectButton->onClick.AddListener(*this, [this] { OnConnectClicked(); });
  Log::Info("Vorrel: Not Connected");
}

void ConnectOnClick::OnConnectClicked() {
  if (DeviceRoom::Client().IsConnected()) {
    Log::Info("Vorrel: Already connected!");
    return;
  }
  // Set before Connect, so that OnMasterReady, which logs only after a click on this button, finds
  // it true.
  isConnecting = true;
  Log::Info("Vorrel: Connecting...");
  NetworkSystem::Current().EnableAutomaticSceneSync();
  DeviceRoom::Client().Connect();
}

void ConnectOnClick::OnMasterReady() {
  if (isConnecting) Log::Info("Vorrel: Connected to Master!");
}

void ConnectOnClick::OnDisconnected(DisconnectCause cause) {
  Log::Info("Vorrel: Disconnected -> " + std::string(ToString(cause)));
}

}  // namespace redline
