#pragma once

#include <string>

#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Label;

// Tells the player on screen that the room server's connection went, in every scene: its
// object is kept across scene loads (the device's first notice only; a later copy destroys its
// own object, and whatever shares that object goes with it). The panel shows a short message
// from the disconnect cause until the connection to the master server is ready again; outside
// the menu scene the player is taken back to it returnDelay real seconds later, since a match
// without its room cannot go on. A disconnect the game asked for itself shows nothing.
class ConnectionLostNotice : public RoomCallbacksComponent {
  REDLINE_COMPONENT(ConnectionLostNotice)

 public:
  static void Describe(TypeBuilder<ConnectionLostNotice>& t);

  Ref<SceneObject> panel;
  Ref<Label> messageText;
  std::string menuScene = "MainMenu";
  float returnDelay = 3.0f;

  // The first line shown for a cause; empty for the causes the game brings about itself.
  static std::string Message(DisconnectCause cause);

  void OnCreated() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnMasterReady() override;

 private:
  Routine ReturnToMenu();

  RoutineHandle returning_;
  std::string message_;
};

}  // namespace redline
