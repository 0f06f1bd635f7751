#pragma once

#include "core/Ref.h"
#include "core/Routine.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline {

// The arena's HUD: the local player's power bar and the opponent's, the result line, the
// win count, and the master's return of the room to "MainMenu" 3 s of game time after its
// result. It turns automatic scene sync on so every player follows that load.
//
// Only the first result counts: a device that has shown its loss ignores a later win (so a
// crash that takes both cars to zero counts no win), and the master starts one return.
//
// The first manager of a scene becomes the device's Instance; another one created while it
// lives stays, but the cars talk only to Instance. All five references are required.
class HealthUIManager : public RoomCallbacksComponent {
  REDLINE_COMPONENT(HealthUIManager)
 public:
  static void Describe(TypeBuilder<HealthUIManager>& t) {
    t.Field("myPowerSlider", &HealthUIManager::myPowerSlider)
        .Field("myPowerText", &HealthUIManager::myPowerText)
        .Field("opponentPowerSlider", &HealthUIManager::opponentPowerSlider)
        .Field("opponentPowerText", &HealthUIManager::opponentPowerText)
        .Field("resultText", &HealthUIManager::resultText);
  }

  // The device's slot for the instance; a destroyed one reads as none.
  struct InstanceSlot {
    Ref<HealthUIManager> instance;
  };
  static HealthUIManager* Instance();

  Ref<Slider> myPowerSlider;
  Ref<Label> myPowerText;
  Ref<Slider> opponentPowerSlider;
  Ref<Label> opponentPowerText;
  Ref<Label> resultText;  // its object stays hidden until the result

  void OnCreated() override;
  void OnFirstFrame() override;

  // The local player's bar when playerId is the local actor, the opponent's otherwise (also
  // for a copy whose id has not arrived yet).
  void UpdateHealth(int playerId, int health, int maxHealth);
  void ShowResult(bool isWinner);

  int LocalPlayerId() const { return localPlayerId_; }
  bool HasResult() const { return hasResult_; }

 private:
  Routine ReturnRoomToMenu();

  int localPlayerId_ = 0;
  bool hasResult_ = false;
};

}  // namespace redline
