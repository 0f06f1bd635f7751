/*
 * Writes given values into whichever labels and panel are set; it holds no score or clock of its
 * own, so callers push each change.
 */
#include "football/UIManager.h"

#include <cmath>

#include "core/Device.h"
#include "core/math/Rounding.h"
#include "core/text/CompositeFormat.h"

namespace redline {

std::string UIManager::WinText(int team) { return std::string("Team ") + (team != 0 ? "B" : "A") + " Wins!"; }

void UIManager::UpdateScores(int a, int b) {
  if (teamAScoreText) teamAScoreText->SetText(std::to_string(a));
  if (teamBScoreText) teamBScoreText->SetText(std::to_string(b));
}

void UIManager::UpdateTimer(float time) {
  if (!timerText) return;
  // Flooring both parts keeps the seconds at 59 or less: 119.9 gives 1 and 59, where rounding
  // would give 2 and 60.
  const int minutes = MathUtil::FloorToInt(time / 60.0f);
  const int seconds = MathUtil::FloorToInt(std::fmod(time, 60.0f));
  timerText->SetText(Format(GetDevice().CurrentCulture(), "{0:00}:{1:00}", minutes, seconds));
}

void UIManager::ShowWin(int teamID) {
  if (winPanel) winPanel->SetActive(true);
  if (winText) winText->SetText(WinText(teamID));
}

}  // namespace redline
