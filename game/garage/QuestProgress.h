#pragma once

#include <cstdint>
#include <string>

namespace redline {

class Device;

// The game's quests as play moves them: the menu's quest panel lists these names, and the
// places where a player earns progress (a battle won, a goal of the own team, a race
// finished, a visit to the garage) add to the stored count, which the panel reads when it
// next starts. The live panel of the scene takes the progress itself, capped at its target;
// elsewhere the stored count grows, and a claimed quest takes no more.
class QuestProgress {
 public:
  static constexpr const char* kVisitGarage = "Window Shopper";
  static constexpr const char* kWinBattle = "First Victory";
  static constexpr const char* kScoreGoals = "Goal Getter";
  static constexpr const char* kFinishRace = "Finisher";

  static std::string ProgressKey(const std::string& questName) { return "QuestProgress_" + questName; }
  static std::string ClaimedKey(const std::string& questName) { return "QuestClaimed_" + questName; }

  // Adds to the quest's progress on the device and saves; amounts of 0 or less are ignored.
  static void Add(Device& device, const std::string& questName, std::int32_t amount);
  // As Add, for a caller that saves the preferences itself right after.
  static void Record(Device& device, const std::string& questName, std::int32_t amount);
};

}  // namespace redline
