/*
 * Runs the quest panel from stored progress to paid reward. The first frame copies each quest's
 * progress and claimed flag from the preferences into memory and wires its claim button. From then
 * on the memory copy leads: AddProgress changes it and writes it back, and every change ends in
 * UpdateQuestUI, which redraws the text and button. The device's instance slot, filled in
 * OnCreated, is how QuestProgress finds the live panel.
 */
#include "garage/SimpleQuestSystemInspectorUI.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/SceneObject.h"
#include "core/math/SaturatingArithmetic.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "garage/CarManager.h"
#include "garage/QuestProgress.h"

namespace redline {
namespace {
std::string ProgressKey(const std::string& name) { return QuestProgress::ProgressKey(name); }
std::string ClaimedKey(const std::string& name) { return QuestProgress::ClaimedKey(name); }
}  // namespace

SimpleQuestSystemInspectorUI* SimpleQuestSystemInspectorUI::Instance() {
  return Device::Current().Slot<InstanceSlot>().instance.Get();
}

void SimpleQuestSystemInspectorUI::OnCreated() {
  Ref<SimpleQuestSystemInspectorUI>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // A panel already marked for destruction does not count as live, so its successor can take the
  // slot.
  if (SimpleQuestSystemInspectorUI* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    Objects::Destroy(Object());
    return;
  }
  instance = Self<SimpleQuestSystemInspectorUI>();
}

void SimpleQuestSystemInspectorUI::OnFirstFrame() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  // Listeners hold the index: the list does not change size after the scene is loaded.
  for (std::size_t i = 0; i < quests.size(); ++i) {
    QuestUIElement& quest = quests[i];
    // This can exceed the target, since QuestProgress::Record stores without a cap when no panel
    // is live: 7 for a target of 5 reads "7/5" and still counts as complete.
    quest.currentProgress = prefs.GetInt(ProgressKey(quest.questName), 0);
    quest.claimed = prefs.GetInt(ClaimedKey(quest.questName), 0) == 1;
    if (Button* button = quest.claimButton.Get()) {
      // Handle 0 means no listener was added yet; dropping an old one first keeps one claim per
      // click if this runs again.
      if (quest.claimHandle != 0) button->onClick.RemoveListener(quest.claimHandle);
      quest.claimHandle = button->onClick.AddListener(*this, [this, i] { ClaimQuest(quests.at(i)); });
    }
    UpdateQuestUI(quest);
  }
}

void SimpleQuestSystemInspectorUI::UpdateQuestUI(QuestUIElement& quest) {
  Label* text = quest.questText.Get();
  if (text)
    text->SetText(Format(GetDevice().CurrentCulture(), "{0}\n{1}\nProgress: {2}/{3}", quest.questName,
                         quest.description, quest.currentProgress, quest.targetAmount));
  if (Button* button = quest.claimButton.Get())
    button->SetInteractable(quest.currentProgress >= quest.targetAmount && !quest.claimed);
  if (Image* image = quest.panelImage.Get(); quest.claimed && image) {
    Color dimmed = image->GetColor();
    // A fixed alpha, not a factor, so repeated refreshes dim no further. The suffix below doesn't
    // pile up either, because the text was rewritten above.
    dimmed.a = 0.5f;
    image->SetColor(dimmed);
    if (text) text->SetText(text->Text() + "\n✅ Claimed");
  }
}

void SimpleQuestSystemInspectorUI::ClaimQuest(QuestUIElement& quest) {
  if (quest.claimed || quest.currentProgress < quest.targetAmount) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error(CarManager::MissingHubError);  // left claimable: nothing was paid
    return;
  }
  // Set in memory before the payout is stored, so a second click is turned away while the reward
  // still waits.
  quest.claimed = true;
  // Stored with the reward, which waits while the hub loads.
  hub->ClaimQuestCoins(quest.rewardCoins, [key = ClaimedKey(quest.questName)](LocalPreferences& prefs) { prefs.SetInt(key, 1); });
  UpdateQuestUI(quest);
}

void SimpleQuestSystemInspectorUI::AddProgress(const std::string& questName, std::int32_t amount) {
  for (QuestUIElement& quest : quests) {
    if (quest.questName != questName) continue;
    if (quest.claimed) return;
    // With 4 of 5 done, adding 3 gives 7, which is stored as 5.
    quest.currentProgress = std::min(MathUtil::SaturatingAdd(quest.currentProgress, amount), quest.targetAmount);
    LocalPreferences& prefs = GetDevice().Preferences();
    prefs.SetInt(ProgressKey(quest.questName), quest.currentProgress);
    prefs.Save();
    UpdateQuestUI(quest);
    return;
  }
}

void SimpleQuestSystemInspectorUI::ResetAllQuests() {
  LocalPreferences& prefs = GetDevice().Preferences();
  for (QuestUIElement& quest : quests) {
    quest.currentProgress = 0;
    quest.claimed = false;
    prefs.DeleteKey(ProgressKey(quest.questName));
    prefs.DeleteKey(ClaimedKey(quest.questName));
    UpdateQuestUI(quest);
  }
  // One save covers all the deleted keys.
  prefs.Save();
  Log::Info("✅ All quest progress and claimed state has been reset.");
}

}  // namespace redline
