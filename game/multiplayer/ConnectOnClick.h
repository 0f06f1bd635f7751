#pragma once

#include "core/Ref.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;

// A connect button: its scene starts disconnected (an existing connection is dropped), and a
// click connects with the project's settings and turns scene sync on, each step logged.
class ConnectOnClick : public RoomCallbacksComponent {
  REDLINE_COMPONENT(ConnectOnClick)

 public:
  static void Describe(TypeBuilder<ConnectOnClick>& t);

  Ref<Button> connectButton;

  bool IsConnecting() const { return isConnecting; }

  void OnFirstFrame() override;
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;

 private:
  void OnConnectClicked();

  bool isConnecting = false;
};

}  // namespace redline
