#pragma once

#include <string>

#include "core/Ref.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Button;

// A one-button quick match: joins any open room, or creates one named by the service; the
// master loads the game scene for the room as soon as it has joined, alone or not, and later
// joiners follow through scene sync. Works without a button (then nothing joins).
class JoinOrCreateRoom : public RoomCallbacksComponent {
  REDLINE_COMPONENT(JoinOrCreateRoom)

 public:
  static void Describe(TypeBuilder<JoinOrCreateRoom>& t);

  std::string gameSceneName = "GameScene";
  Ref<Button> joinButton;

  void OnFirstFrame() override;
  void OnRoomJoined() override;
  void OnRandomJoinFailed(FailureCode code, const std::string& message) override;

 private:
  void JoinRoom();
};

}  // namespace redline
