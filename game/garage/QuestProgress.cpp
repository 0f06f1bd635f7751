#include "garage/QuestProgress.h"

#include "core/Device.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/prefs/LocalPreferences.h"
#include "garage/SimpleQuestSystemInspectorUI.h"

namespace redline {

void QuestProgress::Add(Device& device, const std::string& questName, std::int32_t amount) {
  if (amount <= 0) return;
  Record(device, questName, amount);
  device.Preferences().Save();
}

void QuestProgress::Record(Device& device, const std::string& questName, std::int32_t amount) {
  if (amount <= 0) return;
  // The live panel holds the count in memory and writes it; going round it would be overwritten.
  if (SimpleQuestSystemInspectorUI* panel = device.Slot<SimpleQuestSystemInspectorUI::InstanceSlot>().instance.Get()) {
    panel->AddProgress(questName, amount);
    return;
  }
  LocalPreferences& prefs = device.Preferences();
  if (prefs.GetInt(ClaimedKey(questName), 0) == 1) return;
  prefs.SetInt(ProgressKey(questName), MathUtil::SaturatingAdd(prefs.GetInt(ProgressKey(questName), 0), amount));
}

}  // namespace redline
