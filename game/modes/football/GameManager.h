#pragma once

#include <cstdint>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Label.h"

namespace redline {

class NetworkView;

// The match: the master's ball, the score on every device and the winner. Its object carries
// a scene network view, through which the master sends "RPC_GoalScored" to all players for
// each goal; every device counts it, and the master replaces the ball unless the goal decided
// the match. The first team to maxScore wins: the win panel shows "Team A Wins!" or
// "Team B Wins!" and the master's ball stops. The scene then stays until the players leave.
//
// "RPC_GoalScored" counts only from the room's master (the scene view's owner), since any
// member can call through the view. It is not buffered: a player who joins later starts from
// 0 : 0 with a copy of the current ball.
//
// The first manager of a device is its Instance; another one created while it lives destroys
// its own object. Every label and the panel are optional.
class GameManager : public RoomCallbacksComponent, public RemoteCalls<GameManager> {
  REDLINE_COMPONENT(GameManager)
 public:
  static void Describe(TypeBuilder<GameManager>& t) {
    t.Field("ballPrefab", &GameManager::ballPrefab)
        .Field("ballSpawnPoint", &GameManager::ballSpawnPoint)
        .Field("teamAScoreText", &GameManager::teamAScoreText)
        .Field("teamBScoreText", &GameManager::teamBScoreText)
        .Field("winPanel", &GameManager::winPanel)
        .Field("winMessage", &GameManager::winMessage)
        .Field("maxScore", &GameManager::maxScore);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<GameManager>& t) {
    t.Add("RPC_GoalScored", &GameManager::RPC_GoalScored);
  }

  // The device's slot for the instance; a destroyed one reads as none.
  struct InstanceSlot {
    Ref<GameManager> instance;
  };
  static GameManager* Instance();

  TemplateRef ballPrefab;  // networked; its view observes BallNetwork
  Ref<SceneObject> ballSpawnPoint;
  Ref<Label> teamAScoreText;
  Ref<Label> teamBScoreText;
  Ref<SceneObject> winPanel;
  Ref<Label> winMessage;
  int maxScore = 5;

  int TeamAScore() const { return teamAScore_; }
  int TeamBScore() const { return teamBScore_; }
  // The ball this device created: set on the master only.
  SceneObject* CurrentBall() const { return currentBall_.Get(); }
  // The team last shown as the winner; -1 until then.
  int Winner() const { return winner_; }

  void OnCreated() override;
  void OnFirstFrame() override;
  // A new master puts a ball on the spot when the leaving master took the match's ball away.
  void OnMasterChanged(const PlayerInfo& newMaster) override;

  // On the master: sends the goal to every player. Elsewhere nothing.
  void GoalScored(int scoringTeam);

 private:
  void RPC_GoalScored(int32_t scoringTeam, const NetworkMessageInfo& info);
  void SpawnBall();
  void UpdateScoreUI();
  void ShowWinner(int winnerTeam);
  bool IsMaster() const;

  int teamAScore_ = 0;
  int teamBScore_ = 0;
  int winner_ = -1;
  Ref<SceneObject> currentBall_;
};

}  // namespace redline
