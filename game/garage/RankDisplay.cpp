/*
 * Maps a win count to a title by testing thresholds from the highest down, then writes both to a
 * label.
 */
#include "garage/RankDisplay.h"

#include "core/Device.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CompositeFormat.h"

namespace redline {

std::string RankDisplay::GetRank(std::int32_t wins) {
  // The first match returns, so the order must stay descending: 12 fails 20, passes 10 and gives
  // "Legend".
  if (wins >= 20) return "Champion";
  if (wins >= 10) return "Legend";
  if (wins >= 5) return "Pro";
  if (wins >= 3) return "Skilled";
  if (wins >= 1) return "Rookie";
  return "Beginner";
}

void RankDisplay::OnFirstFrame() {
  const std::int32_t wins = GetDevice().Preferences().GetInt("Wins", 0);
  if (Label* label = rankText.Get())
    label->SetText(Format(GetDevice().CurrentCulture(), "Wins: {0}\nRank: {1}", wins, GetRank(wins)));
}

}  // namespace redline
