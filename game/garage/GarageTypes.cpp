/*
 * Adds the garage's components and data types to the global type registry in one call. A new type
 * here needs both its header included, since Add is instantiated with the class itself, and its
 * own Add line in the function below.
 */
#include "garage/GarageTypes.h"

#include "core/TypeRegistry.h"
#include "garage/CarData.h"
#include "garage/CarManager.h"
#include "garage/CarPaintManager.h"
#include "garage/CoinPurchaseUI.h"
#include "garage/CoinRewardOnTouch.h"
#include "garage/CoinTriggerreward.h"
#include "garage/DailyRewardElement.h"
#include "garage/DefaultDataSelector.h"
#include "garage/FreeCoinsReward.h"
#include "garage/GaragePaintUI.h"
#include "garage/PaintTrigger.h"
#include "garage/PaintUI.h"
#include "garage/MoneyTrigger.h"
#include "garage/PlayerData.h"
#include "garage/QuestData.h"
#include "garage/QuestProgressOnStart.h"
#include "garage/RankDisplay.h"
#include "garage/SavedCarPaint.h"
#include "garage/SimpleQuestSystemInspectorUI.h"
#include "garage/UpgradeUI.h"
#include "garage/WinRequirementButton.h"

namespace redline {

// Nothing here runs by itself: these types are not added until a caller runs this, so the call
// must come before anything looks them up in the registry.
void RegisterGarageTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<CarData>();
  r.Add<CarManager>();
  r.Add<RankDisplay>();
  r.Add<WinRequirementButton>();
  r.Add<DefaultDataSelector>();
  r.Add<CoinRewardOnTouch>();
  r.Add<CoinTriggerreward>();
  r.Add<DailyRewardElement>();
  r.Add<CoinPurchaseUI>();
  r.Add<QuestData>();
  r.Add<SimpleQuestSystemInspectorUI>();
  r.Add<QuestProgressOnStart>();
  r.Add<FreeCoinsReward>();
  r.Add<CarPaintManager>();
  r.Add<PaintUI>();
  r.Add<PaintTrigger>();
  r.Add<GaragePaintUI>();
  r.Add<SavedCarPaint>();
  r.Add<PlayerData>();
  r.Add<MoneyTrigger>();
  r.Add<UpgradeUI>();
}

}  // namespace redline
