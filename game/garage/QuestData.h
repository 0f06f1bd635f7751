#pragma once

#include <cstdint>
#include <string>

#include "core/DataAsset.h"

namespace redline {

// A quest described as a data file. Nothing reads these yet: the quest panel's own list holds
// the quests it shows.
class QuestData : public DataAsset {
  REDLINE_DATA_ASSET(QuestData)

 public:
  enum class QuestType { CollectCoins = 0, PlayTime = 1, ReachScene = 2, TouchPrefab = 3 };

  static void Describe(TypeBuilder<QuestData>& t) {
    t.Field("questName", &QuestData::questName)
        .Field("description", &QuestData::description)
        .Field("type", &QuestData::type)
        .Field("targetAmount", &QuestData::targetAmount)
        .Field("rewardCoins", &QuestData::rewardCoins)
        .Field("targetPrefabName", &QuestData::targetPrefabName);
  }

  std::string questName;
  std::string description;
  QuestType type = QuestType::CollectCoins;
  std::int32_t targetAmount = 0;
  std::int32_t rewardCoins = 0;
  std::string targetPrefabName;
};

}  // namespace redline
