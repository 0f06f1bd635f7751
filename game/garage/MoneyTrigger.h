#pragma once

#include <cstdint>

#include "core/AssetRefs.h"
#include "core/Component.h"

namespace redline {

// A money pickup: the local peer's own record touching it gets rewardAmount, the upgrade
// panel opens when one is set, and the pickup goes (on that peer only).
class MoneyTrigger : public Component {
  REDLINE_COMPONENT(MoneyTrigger)
 public:
  static void Describe(TypeBuilder<MoneyTrigger>& t) {
    t.Field("rewardAmount", &MoneyTrigger::rewardAmount).Field("upgradeCanvasPrefab", &MoneyTrigger::upgradeCanvasPrefab);
  }

  std::int32_t rewardAmount = 100;
  TemplateRef upgradeCanvasPrefab;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
