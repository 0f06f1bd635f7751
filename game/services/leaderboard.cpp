/*
 * Fills the score rows and submits play times, both through the shared PlayerServices object. The
 * first frame launches a coroutine chain that readies services, sign-in and name before it asks
 * for scores, and an exception in that preparation ends the chain before the fetch. Fetching and
 * submitting each catch their own failures and log them.
 */
#include "services/leaderboard.h"

#include <cmath>
#include <exception>
#include <vector>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/math/Rounding.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"
#include "online/services/PlayerServices.h"
#include "ui/Label.h"

namespace redline {
namespace {
constexpr const char* kPlayerUsernameKey = "PlayerUsername";
}  // namespace

std::string leaderboard::FormatTime(std::int64_t s) {
  // 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, so "01:02:05"; 360000 gives
  // "100:00:00".
  return Format(Culture::Invariant(), "{0:D2}:{1:D2}:{2:D2}", s / 3600, (s % 3600) / 60, s % 60);
}

void leaderboard::OnFirstFrame() { RunTask(StartUp()); }

Task<void> leaderboard::StartUp() {
  co_await InitializeServices();
  co_await FetchAndDisplayLeaderboard();
}

Task<void> leaderboard::InitializeServices() {
  PlayerServices& services = PlayerServices::Current();
  // Each step is skipped when already done, so services started or signed in elsewhere are reused.
  if (services.State() != InitialisationState::Initialised) co_await services.Initialise();
  if (!services.IsSignedIn()) co_await services.SignInAnonymously();
  const LocalPreferences& prefs = GetDevice().Preferences();
  if (prefs.HasKey(kPlayerUsernameKey)) co_await services.UpdateDisplayName(prefs.GetString(kPlayerUsernameKey));
}

Task<void> leaderboard::FetchAndDisplayLeaderboard() {
  try {
    const std::vector<LeaderboardEntry> entries =
        co_await PlayerServices::Current().TopScores(leaderboardId, kTopEntries);
    SceneObject& parent = *contentParent;
    // Old rows go only after the awaited fetch has succeeded, so a failed fetch leaves the list as
    // it was.
    for (SceneObject* row : parent.Children()) Objects::Destroy(*row);
    for (const LeaderboardEntry& entry : entries) {
      SceneObject& row = Objects::Instantiate(leaderboardItemPrefab.name, &parent);
      const std::vector<Label*> labels = row.GetComponentsInChildren<Label>();
      // Checked before the indexing below, because a vector's operator[] does not check bounds.
      if (labels.size() < 2) throw PlatformError("a leaderboard row needs two labels");
      // Names are the players' own texts: shown as written, never as markup.
      labels[0]->richText = false;
      labels[0]->SetText(entry.displayName.empty() ? entry.playerId : entry.displayName);
      // The score is a floating-point number, and a plain cast of one outside the int64 range
      // would be undefined.
      labels[1]->SetText(FormatTime(MathUtil::SaturatingCastToInt64(entry.score)));
    }
  } catch (const std::exception& failure) {
    Log::Error(std::string("Fetch failed: ") + failure.what());
  }
}

Task<void> leaderboard::SubmitPlaytime(std::int64_t totalSecondsPlayed) {
  try {
    co_await PlayerServices::Current().SubmitScore(leaderboardId, static_cast<double>(totalSecondsPlayed));
    Log::Info("Submitted playtime: " + std::to_string(totalSecondsPlayed));
  } catch (const std::exception& failure) {
    Log::Error(std::string("Submit failed: ") + failure.what());
  }
}

}  // namespace redline
