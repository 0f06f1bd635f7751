#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "football/BallNetwork.h"
#include "football/CarSpawnerfoot.h"
#include "football/CarTeam.h"
#include "football/GameManager.h"
#include "football/GoalTrigger.h"
#include "harness/NetHarness.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "ui/Label.h"

namespace redline::testing {

// What varies between the pitches of the tests.
struct PitchOptions {
  int teamAPoints = 2;
  std::string teamBCar = "CarB";  // empty: unset
  std::string camera = "Cam";
  bool managerView = true;
  int managers = 1;
};

// A floating pitch (cars are kinematic, the ball has no gravity): two points per team, the ball spot, the two score labels, a hidden win
// panel, the spawner, the manager on scene view 1 and two goals far from the spot ("GoalA"
// scores for team A, "GoalB" for team B). Nothing moves by itself.
inline std::string PitchScene(const PitchOptions& o = {}) {
  std::string points;
  for (int i = 1; i <= o.teamAPoints; ++i)
    points += R"({"id": "a)" + std::to_string(i) + R"(", "name": "A)" + std::to_string(i) + R"(", "position": [)" +
              std::to_string(i * 10 - 15) + R"(, 0, -10]}, )";
  std::string teamAList;
  for (int i = 1; i <= o.teamAPoints; ++i) teamAList += std::string(i > 1 ? ", " : "") + R"({"object": "a)" + std::to_string(i) + R"("})";
  const std::string teamB = o.teamBCar.empty() ? "" : R"("teamBCarPrefab": ")" + o.teamBCar + R"(", )";
  std::string managers;
  for (int i = 1; i <= o.managers; ++i) {
    const std::string view =
        o.managerView ? R"({"type": "NetworkView", "fields": {"viewId": )" + std::to_string(i) + "}}, " : "";
    managers += R"({"name": "Manager)" + std::to_string(i) + R"(", "components": [)" + view + R"(
        {"type": "GameManager", "fields": {"ballPrefab": "Ball", "ballSpawnPoint": {"object": "spot"},
         "teamAScoreText": {"component": "scoreAW"}, "teamBScoreText": {"component": "scoreBW"},
         "winPanel": {"object": "panel"}, "winMessage": {"component": "messageW"}}}]}, )";
  }
  return R"({"objects": [)" + points + R"(
      {"id": "b1", "name": "B1", "position": [-5, 0, 10], "rotation": [0, 180, 0]},
      {"id": "b2", "name": "B2", "position": [5, 0, 10], "rotation": [0, 180, 0]},
      {"id": "spot", "name": "Spot", "position": [0, 1, 0]},
      {"name": "ScoreA", "components": [{"type": "Label", "id": "scoreAW", "fields": {"text": "-"}}]},
      {"name": "ScoreB", "components": [{"type": "Label", "id": "scoreBW", "fields": {"text": "-"}}]},
      {"id": "panel", "name": "WinPanel", "children": [
        {"name": "WinMessage", "components": [{"type": "Label", "id": "messageW"}]}]},
      {"name": "Spawner", "components": [{"type": "CarSpawnerfoot", "fields": {"cameraPrefab": ")" + o.camera +
         R"(", "teamACarPrefab": "CarA", "teamASpawnPoints": [)" + teamAList + "], " + teamB +
         R"("teamBSpawnPoints": [{"object": "b1"}, {"object": "b2"}]}}]},
      )" + managers + R"(
      {"name": "GoalA", "position": [0, 0, 40], "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 4, 2], "isTrigger": true}},
        {"type": "GoalTrigger", "fields": {"scoringTeam": 0}}]},
      {"name": "GoalB", "position": [0, 0, -40], "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 4, 2], "isTrigger": true}},
        {"type": "GoalTrigger", "fields": {"scoringTeam": 1}}]}]})";
}

inline std::string CarTemplate(const std::string& name, const std::string& tag) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
      {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"isKinematic": true}}, {"type": "NetworkView"}]})";
}

// Devices in "Room_Football" on an in-process server, starting in "Lobby".
struct FootballWorld : ::testing::Test {
  NetHarness net;

  FootballWorld() {
    Harness& h = net.Devices();
    h.AddSceneText("Lobby", R"({"objects": []})");
    h.AddSceneText("Pitch", PitchScene());
    h.AddTemplateText("Ball", R"({"name": "Ball", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1}}, {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "NetworkView", "fields": {"observed": ["BallNetwork"]}}, {"type": "BallNetwork"},
        {"type": "BallTracker"}]})");
    h.AddTemplateText("CarA", CarTemplate("CarA", "TeamA"));
    h.AddTemplateText("CarB", CarTemplate("CarB", "TeamB"));
    h.AddTemplateText("Cam", R"({"name": "Cam", "position": [1, 2, 3], "components": [{"type": "PlayerCameraFollow"}]})");
    h.AddTemplateText("BareCam", R"({"name": "BareCam"})");
  }

  Device& AddPlayer(const std::string& name) { return net.AddPlayer(name, "Lobby"); }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static int32_t Actor(Device& d) { return NetHarness::Actor(d); }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }

  // Players join in order (the first is master) and follow it into the scene; runs until each
  // has had its first frame and every device holds a copy of the master's ball.
  void StartMatch(const std::vector<Device*>& players, const std::string& scene = "Pitch") {
    ASSERT_TRUE(net.PutInRoom(players, "Room_Football"));
    ASSERT_TRUE(net.LoadSceneForRoom(*players.front(), scene));
    ASSERT_TRUE(BallsEverywhere(players));
  }
  bool BallsEverywhere(const std::vector<Device*>& players) {
    return net.RunUntil(
        [&] {
          const int32_t id = BallId(*players.front());
          if (id == 0) return false;
          for (Device* d : players)
            if (!Net(*d).FindView(id)) return false;
          return true;
        },
        60);
  }

  static GameManager& Manager(Device& d) {
    GameManager* m = nullptr;
    for (GameManager* g : d.GetWorld().FindComponents<GameManager>(true))
      if (!g->Object().IsDestroyRequested()) m = g;
    if (!m) throw std::runtime_error("no manager on " + d.Name());
    return *m;
  }
  // The view id of the master's current ball; 0 without one.
  static int32_t BallId(Device& master) {
    SceneObject* ball = Manager(master).CurrentBall();
    return ball ? ball->GetComponent<NetworkView>()->ViewId() : 0;
  }
  static SceneObject* Ball(Device& d, int32_t id) {
    NetworkView* v = Net(d).FindView(id);
    return v && !v->Object().IsDestroyRequested() ? &v->Object() : nullptr;
  }
  // Live ball copies on the device.
  static int BallCount(Device& d) {
    int n = 0;
    for (BallNetwork* b : d.GetWorld().FindComponents<BallNetwork>(true))
      if (!b->Object().IsDestroyRequested()) ++n;
    return n;
  }

  // The ball entering a goal on the device, as the physics step reports it.
  void Enter(Device& d, const std::string& goal, SceneObject& ball) {
    On(d, [&] {
      auto& trigger = *Harness::FindObject(d, goal)->GetComponent<BoxCollider>();
      PhysicsWorld::Of(d).DeliverTrigger(PhysicsWorld::Phase::Enter, trigger, *ball.GetComponent<SphereCollider>());
    });
  }
  // The master's current ball put into the goal of a team, for its physics to find; then a
  // few frames for the others.
  void Score(Device& master, int team) {
    const std::string goal = team == 0 ? "GoalA" : "GoalB";
    SceneObject& ball = *Manager(master).CurrentBall();
    On(master, [&] { ball.GetTransform().SetPosition(Harness::FindObject(master, goal)->GetTransform().Position()); });
    net.Step(5);
  }

  static std::string Text(Device& d, const std::string& object) {
    return Harness::FindObject(d, object)->GetComponent<Label>()->Text();
  }
  static std::string Score(Device& d) { return Text(d, "ScoreA") + ":" + Text(d, "ScoreB"); }
  static bool WinShown(Device& d) { return Manager(d).winPanel->ActiveSelf(); }
  static std::string WinMessage(Device& d) { return Manager(d).winMessage->Text(); }
};

}  // namespace redline::testing
