/*
 * Shows both players' power, keeps the first result it is given and has the master client take the
 * room back to the menu. UpdateHealth picks the side by comparing with localPlayerId_, read on the
 * first frame. ShowResult notes the time of the result, and ReturnIfMaster runs then and again
 * when a player leaves or the master changes, so a new master can take over the return.
 */
#include "arena/HealthUIManager.h"

#include <algorithm>

#include "core/Device.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "garage/QuestProgress.h"
#include "net/views/NetworkSystem.h"

namespace redline {

HealthUIManager* HealthUIManager::Instance() { return Device::Current().Slot<InstanceSlot>().instance.Get(); }

void HealthUIManager::OnCreated() {
  Ref<HealthUIManager>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // An instance already in the slot keeps it; a later one moves in only when the reference tests
  // as none.
  if (!instance) instance = Self<HealthUIManager>();
}

void HealthUIManager::OnFirstFrame() {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  net.EnableAutomaticSceneSync();
  localPlayerId_ = net.Client().LocalPlayer().actor;
  myPowerText->SetText("Your Power: 0");
  opponentPowerText->SetText("Opponent Power: 0");
  resultText->Object().SetActive(false);
}

void HealthUIManager::UpdateHealth(int playerId, int health, int maxHealth) {
  const bool mine = playerId == localPlayerId_;
  Slider& slider = mine ? *myPowerSlider : *opponentPowerSlider;
  Label& text = mine ? *myPowerText : *opponentPowerText;
  slider.SetMaxValue(static_cast<float>(maxHealth));
  slider.SetValue(static_cast<float>(health));
  text.SetText(Format(GetDevice().CurrentCulture(), mine ? "Your Power: {0}" : "Opponent Power: {0}", health));
}

void HealthUIManager::ShowResult(bool isWinner) {
  if (hasResult_) return;
  hasResult_ = true;
  resultText->Object().SetActive(true);
  resultText->SetText(isWinner ? "YOU WIN " : "YOU LOSE ");
  if (isWinner) {
    LocalPreferences& prefs = GetDevice().Preferences();
    // At the largest int the count stays there instead of overflowing.
    prefs.SetInt("Wins", MathUtil::SaturatingAdd(prefs.GetInt("Wins", 0), 1));
    QuestProgress::Record(GetDevice(), QuestProgress::kWinBattle, 1);
    prefs.Save();
  }
  // Stored before ReturnIfMaster, which subtracts it to find the remaining wait.
  resultTime_ = Time::SinceStart();
  ReturnIfMaster();
}

void HealthUIManager::OnPlayerLeft(const PlayerInfo&) {
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  // A player left alone in the room wins only if no result stands yet.
  if (!hasResult_ && room && room->PlayerCount() == 1) {
    ShowResult(true);
    return;
  }
  ReturnIfMaster();
}

void HealthUIManager::OnMasterChanged(const PlayerInfo&) { ReturnIfMaster(); }

void HealthUIManager::ReturnIfMaster() {
  // returning_ is never cleared here, so repeated calls start one routine at most.
  if (!hasResult_ || returning_ || !NetworkSystem::Of(GetDevice()).Client().IsMaster()) return;
  returning_ = true;
  // The delay counts from the result, not from this call: a client that becomes master 2 seconds
  // later waits kReturnDelay - 2, and never less than 0.
  StartRoutine(ReturnRoomToMenu(std::max(0.0f, kReturnDelay - (Time::SinceStart() - resultTime_))));
}

Routine HealthUIManager::ReturnRoomToMenu(float seconds) {
  co_await WaitSeconds{seconds};
  NetworkSystem::Of(GetDevice()).LoadSceneForRoom("MainMenu");
}

}  // namespace redline
