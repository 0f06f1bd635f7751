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
// A player who leaves cannot strand the others: the last player of the room wins by walkover
// (as if the other car's power reached 0), and a master who leaves within the 3 s hands the
// return to the new master, which loads the menu 3 s after its own result.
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

  static constexpr float kReturnDelay = 3.0f;

  void OnCreated() override;
  void OnFirstFrame() override;
  // A battle left with one player is won by walkover; a master who leaves after the result
  // hands the return to the menu to the new master.
  void OnPlayerLeft(const PlayerInfo& player) override;
  void OnMasterChanged(const PlayerInfo& master) override;

  // The local player's bar when playerId is the local actor, the opponent's otherwise (also
  // for a copy whose id has not arrived yet).
  void UpdateHealth(int playerId, int health, int maxHealth);
  void ShowResult(bool isWinner);

  int LocalPlayerId() const { return localPlayerId_; }
  bool HasResult() const { return hasResult_; }

 private:
  // Starts the master's return 3 s after this device's result, unless it is under way.
  void ReturnIfMaster();
  Routine ReturnRoomToMenu(float seconds);

  int localPlayerId_ = 0;
  bool hasResult_ = false;
  float resultTime_ = 0.0f;
  bool returning_ = false;
};

}  // namespace redline
