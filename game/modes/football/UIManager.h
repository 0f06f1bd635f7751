#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/Label.h"

namespace redline {

// A score, timer and win display for scenes and tools to drive; the match itself writes its
// labels through GameManager. Every reference is optional.
class UIManager : public Component {
  REDLINE_COMPONENT(UIManager)
 public:
  static void Describe(TypeBuilder<UIManager>& t) {
    t.Field("teamAScoreText", &UIManager::teamAScoreText)
        .Field("teamBScoreText", &UIManager::teamBScoreText)
        .Field("timerText", &UIManager::timerText)
        .Field("winPanel", &UIManager::winPanel)
        .Field("winText", &UIManager::winText)
        .Method("UpdateTimer", &UIManager::UpdateTimer)
        .Method("ShowWin", &UIManager::ShowWin);
  }

  Ref<Label> teamAScoreText;
  Ref<Label> teamBScoreText;
  Ref<Label> timerText;
  Ref<SceneObject> winPanel;
  Ref<Label> winText;

  // Plain integers.
  void UpdateScores(int a, int b);
  // "mm:ss" of whole minutes and whole seconds, rounded down (125.7 shows "02:05").
  void UpdateTimer(float time);
  // "Team A Wins!" for 0, "Team B Wins!" for any other id.
  void ShowWin(int teamID);

  static std::string WinText(int team);
};

}  // namespace redline
