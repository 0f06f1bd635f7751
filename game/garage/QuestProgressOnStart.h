#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"

namespace redline {

// Adds to a quest's progress when its scene starts: a visit to that scene is the quest's step.
class QuestProgressOnStart : public Component {
  REDLINE_COMPONENT(QuestProgressOnStart)
 public:
  static void Describe(TypeBuilder<QuestProgressOnStart>& t) {
    t.Field("questName", &QuestProgressOnStart::questName).Field("amount", &QuestProgressOnStart::amount);
  }

  std::string questName;
  std::int32_t amount = 1;

  void OnFirstFrame() override;
};

}  // namespace redline
