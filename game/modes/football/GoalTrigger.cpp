/*
 * Turns a ball's entry into a goal on the master alone and hands the scoring team to the scene's
 * GameManager, which is looked up at each entry.
 */
#include "football/GoalTrigger.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "football/GameManager.h"
#include "net/views/NetworkSystem.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace redline {

void GoalTrigger::OnTriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("Ball") || !NetworkSystem::Of(GetDevice()).Client().IsMaster()) return;
  const RigidBody* body = other.AttachedBody();
  // The tagged collider may sit below the body's object, so a destruction request on either one
  // rules out the goal.
  const SceneObject& ball = body != nullptr ? body->Object() : other.Object();
  if (other.Object().IsDestroyRequested() || ball.IsDestroyRequested()) return;
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr) {
    Log::Error("⚠️ No GameManager.Instance found in scene!");
    return;
  }
  manager->GoalScored(scoringTeam);
}

}  // namespace redline
