/*
 * Runs a football match in which each device keeps its own score. A goal enters through GoalScored
 * on the master, goes out over the object's network view and is counted in RPC_GoalScored, which
 * updates the labels and then either shows the winner or has the master put out a new ball. The
 * scores themselves are not sent, so devices agree only as far as they have received the same
 * calls.
 */
#include "football/GameManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Transform.h"
#include "core/math/SaturatingArithmetic.h"
#include "football/CarSpawnerfoot.h"
#include "football/UIManager.h"
#include "garage/QuestProgress.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/RigidBody.h"

namespace redline {

GameManager* GameManager::Instance() { return Device::Current().Slot<InstanceSlot>().instance.Get(); }

bool GameManager::IsMaster() const { return NetworkSystem::Of(GetDevice()).Client().IsMaster(); }

void GameManager::OnCreated() {
  Ref<GameManager>& instance = GetDevice().Slot<InstanceSlot>().instance;
  // A destroyed instance reads as none, so the manager of a newly loaded scene can take the slot.
  if (instance && instance.Get() != this) {
    Objects::Destroy(Object());
    return;
  }
  instance = Self<GameManager>();
}

void GameManager::OnFirstFrame() {
  if (winPanel) winPanel->SetActive(false);
  if (IsMaster()) SpawnBall();
  UpdateScoreUI();
}

void GameManager::OnMasterChanged(const PlayerInfo&) {
  // The ball is the master's object and goes with a master who leaves; without this the
  // match would stand with no ball for good.
  if (!IsMaster() || winner_ >= 0 || currentBall_) return;
  SpawnBall();
}

void GameManager::SpawnBall() {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  // The old ball goes before the new one is made. If creation fails, currentBall_ stays empty,
  // which lets OnMasterChanged try again.
  if (SceneObject* old = currentBall_.Get()) net.Destroy(*old);
  const Transform& spot = ballSpawnPoint->GetTransform();
  SceneObject* ball = net.Instantiate(ballPrefab.name, spot.Position(), spot.Rotation());
  currentBall_ = ball != nullptr ? ball->Handle() : Ref<SceneObject>();
  if (ball != nullptr) ball->SetTag("Ball");
}

void GameManager::GoalScored(int scoringTeam) {
  if (!IsMaster()) return;
  NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr) {
    Log::Error("⚠️ GameManager vorrelView is missing!");
    return;
  }
  view->Call("RPC_GoalScored", RemoteTarget::All, static_cast<int32_t>(scoringTeam));
}

void GameManager::RPC_GoalScored(int32_t scoringTeam, const NetworkMessageInfo& info) {
  // Goals are the master's to decide: any member can call through the scene view.
  const NetworkView* view = NetworkView::Of(*this);
  if (view == nullptr || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  // Any value but 0 counts for team B.
  int& score = scoringTeam == 0 ? teamAScore_ : teamBScore_;
  // Stops at the largest int instead of overflowing.
  score = MathUtil::SaturatingAdd(score, 1);
  UpdateScoreUI();
  // Each device counts the goals of its own player's team.
  if (scoringTeam == CarSpawnerfoot::TeamOf(NetworkSystem::Of(GetDevice()).Client().LocalPlayer().actor))
    QuestProgress::Add(GetDevice(), QuestProgress::kScoreGoals, 1);
  if (teamAScore_ >= maxScore || teamBScore_ >= maxScore) {
    // With maxScore 5, a goal at 4 : 2 makes 5 : 2; A is no longer below 5, so the winner is 0.
    ShowWinner(teamAScore_ < maxScore ? 1 : 0);
    return;
  }
  // Reached only while the match is undecided, so a deciding goal leaves the ball for ShowWinner
  // to freeze.
  if (IsMaster()) SpawnBall();
}

void GameManager::UpdateScoreUI() {
  if (teamAScoreText) teamAScoreText->SetText(std::to_string(teamAScore_));
  if (teamBScoreText) teamBScoreText->SetText(std::to_string(teamBScore_));
}

void GameManager::ShowWinner(int winnerTeam) {
  winner_ = winnerTeam;
  if (winPanel) winPanel->SetActive(true);
  if (winMessage) winMessage->SetText(UIManager::WinText(winnerTeam));
  // Empty on devices that did not create the ball, so only its creator freezes it.
  if (SceneObject* ball = currentBall_.Get())
    if (auto* body = ball->GetComponent<RigidBody>()) body->SetKinematic(true);
}

}  // namespace redline
