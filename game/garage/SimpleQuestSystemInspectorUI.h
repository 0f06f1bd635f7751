#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace redline {

// The scene's quest panel: each quest's progress and claimed flag live in the preferences
// ("QuestProgress_" + name, "QuestClaimed_" + name), read on the panel's first frame. A quest
// at its target can be claimed once, paying its reward through the hub, which stores the
// claimed flag with the coins; without a hub the claim is refused and stays open.
// One panel per scene: a second destroys its own object.
class SimpleQuestSystemInspectorUI : public Component {
  REDLINE_COMPONENT(SimpleQuestSystemInspectorUI)
 public:
  struct QuestUIElement {
    REDLINE_RECORD(QuestUIElement)
    static void Describe(TypeBuilder<QuestUIElement>& t) {
      t.Field("questName", &QuestUIElement::questName)
          .Field("description", &QuestUIElement::description)
          .Field("targetAmount", &QuestUIElement::targetAmount)
          .Field("rewardCoins", &QuestUIElement::rewardCoins)
          .Field("panelImage", &QuestUIElement::panelImage)
          .Field("questText", &QuestUIElement::questText)
          .Field("claimButton", &QuestUIElement::claimButton);
    }

    std::string questName;
    std::string description;
    std::int32_t targetAmount = 1;
    std::int32_t rewardCoins = 10;
    std::int32_t currentProgress = 0;
    bool claimed = false;
    Ref<Image> panelImage;
    Ref<Label> questText;
    Ref<Button> claimButton;
    std::uint64_t claimHandle = 0;  // the claim listener this panel added
  };

  static void Describe(TypeBuilder<SimpleQuestSystemInspectorUI>& t) {
    t.Field("quests", &SimpleQuestSystemInspectorUI::quests)
        .Method("ResetAllQuests", &SimpleQuestSystemInspectorUI::ResetAllQuests);
  }

  struct InstanceSlot {
    Ref<SimpleQuestSystemInspectorUI> instance;
  };
  // The current device's live panel, or none.
  static SimpleQuestSystemInspectorUI* Instance();

  std::vector<QuestUIElement> quests;

  // Adds to the first quest of that name (exact match) unless it is claimed, capped at its
  // target; a negative amount lowers it.
  void AddProgress(const std::string& questName, std::int32_t amount);
  // Developer command "Reset All Quests (Developer)".
  void ResetAllQuests();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void UpdateQuestUI(QuestUIElement& quest);
  void ClaimQuest(QuestUIElement& quest);
};

}  // namespace redline
