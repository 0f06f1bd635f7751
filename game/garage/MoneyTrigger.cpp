/*
 * Pays the record on the touching object, opens the upgrade panel and removes the pickup; an
 * object without an owned record leaves everything as it was.
 */
#include "garage/MoneyTrigger.h"

#include "core/Objects.h"
#include "core/SceneObject.h"
#include "garage/PlayerData.h"
#include "physics/Collider.h"

namespace redline {

void MoneyTrigger::OnTriggerEnter(Collider& other) {
  PlayerData* record = other.Object().GetComponent<PlayerData>();
  if (!record || !record->IsOwner()) return;
  record->AddMoney(rewardAmount);
  if (upgradeCanvasPrefab.IsSet()) Objects::Instantiate(upgradeCanvasPrefab.name).SetActive(true);
  Objects::Destroy(Object());
}

}  // namespace redline
