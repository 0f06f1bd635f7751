#pragma once

#include <cstdint>
#include <string>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Task.h"

namespace redline {

// The play-time leaderboard in the menu: on its first frame it starts the player services,
// signs in anonymously when nobody is signed in, gives the player the account's remembered
// name, then fills contentParent once with a row per entry of the top 50 (name, or the
// player's id when unnamed, and the time as hh:mm:ss).
class leaderboard : public Component {
  REDLINE_COMPONENT(leaderboard)
 public:
  static void Describe(TypeBuilder<leaderboard>& t) {
    t.Field("contentParent", &leaderboard::contentParent)
        .Field("leaderboardItemPrefab", &leaderboard::leaderboardItemPrefab)
        .Field("leaderboardId", &leaderboard::leaderboardId);
  }

  static constexpr int kTopEntries = 50;

  Ref<SceneObject> contentParent;
  TemplateRef leaderboardItemPrefab;  // its first two active labels take the name and the time
  std::string leaderboardId = "PlayTimeLeaderboard";

  // "01:02:05"; hours are not wrapped and take more digits when needed.
  static std::string FormatTime(std::int64_t totalSeconds);
  // Submits a play time for the signed-in player; a failure is logged.
  Task<void> SubmitPlaytime(std::int64_t totalSecondsPlayed);

  void OnFirstFrame() override;

 private:
  Task<void> StartUp();
  Task<void> InitializeServices();
  Task<void> FetchAndDisplayLeaderboard();
};

}  // namespace redline
