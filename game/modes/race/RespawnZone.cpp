/*
 * Decides on each trigger entry whether, where and how a car is moved. An entry must pass the
 * layer, tag and name filters and have a network view; the cooldown and the ownership test follow,
 * and only then is a pose chosen and handed to the car's sync or applied here. The name filter
 * reads the list that OnCreated builds, so that must have run first.
 */
#include "race/RespawnZone.h"

#include <limits>

#include "core/LogSink.h"
#include "core/Random.h"
#include "core/Time.h"
#include "net/views/NetworkView.h"
#include "physics/Collider.h"
#include "race/CarCheckpointManager.h"
#include "race/CarPose.h"
#include "race/CarRespawnSync.h"

namespace redline {

void RespawnZone::OnCreated() {
  allowed_ = AllowedCars(allowedCarPrefabs);
  if (Collider* collider = GetComponent<Collider>(); collider && !collider->isTrigger) {
    Log::Warning(Object().Name() + ": Collider was not a trigger. Setting isTrigger = true.");
    collider->isTrigger = true;
    collider->ShapeChanged();  // the physics world takes the new kind at its next step
  }
  // Only a warning, since a zone without points can still serve cars that return to a checkpoint.
  if (!respawnPoint && respawnPoints.empty()) Log::Warning(Object().Name() + ": No respawn points assigned.");
}

void RespawnZone::OnTriggerEnter(Collider& other) {
  if (!carLayers.Contains(other.Object().Layer())) return;
  SceneObject& car = AllowedCars::CarOf(other);
  if (filterByTag && !car.CompareTag(carTag)) return;
  if (!allowed_.Allows(car.Name())) return;
  NetworkView* view = car.GetComponent<NetworkView>();
  if (!view) return;

  const float now = Time::SinceStart();
  auto last = lastRespawnAt_.find(view->ViewId());
  // With a cooldown of 0.5, an entry at 10.0 shuts out one at 10.3 but not one at 10.5. The
  // refused entry does not store its time, so repeated touches cannot prolong the wait.
  if (last != lastRespawnAt_.end() && now < last->second + cooldownPerCar) return;
  lastRespawnAt_[view->ViewId()] = now;
  if (!view->IsMine()) return;

  Vector3 position;
  Quaternion rotation;
  const CarCheckpointManager* checkpoint = useCheckpoint ? car.GetComponent<CarCheckpointManager>() : nullptr;
  if (checkpoint && checkpoint->PassedCheckpoint()) {
    position = checkpoint->LastCheckpoint();
    rotation = checkpoint->LastRotation();
  } else {
    SceneObject* point = ChoosePoint(car.GetTransform().Position());
    if (!point) return;
    position = point->GetTransform().Position();
    rotation = point->GetTransform().Rotation();
  }
  if (CarRespawnSync* sync = car.GetComponent<CarRespawnSync>()) {
    sync->RespawnForAll(position, rotation, false);
    return;
  }
  if (zeroVelocity) {
    CarPose::PlaceAtRest(car, position, rotation);
  } else {
    car.GetTransform().SetPositionAndRotation(position, rotation);
  }
  Log::Warning("RespawnZoneTivane2: '" + car.Name() +
               "' missing CarRespawnSync. Add it to your car prefab for proper network sync.");
}

SceneObject* RespawnZone::ChoosePoint(const Vector3& carPosition) const {
  // An empty entry drawn here gives null, and the car then stays where it is.
  if (useRandomPoint && !respawnPoints.empty())
    return respawnPoints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(respawnPoints.size())))].Get();
  if (SceneObject* fixed = respawnPoint.Get()) return fixed;
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<SceneObject>& entry : respawnPoints) {
    SceneObject* p = entry.Get();
    if (!p) continue;
    // Squared distances rank the points as true distances would, without a root: points 3 and 2
    // units away compare as 9 and 4, and the second wins.
    const float d = (p->GetTransform().Position() - carPosition).SqrMagnitude();
    if (!nearest || d < best) {
      best = d;
      nearest = p;
    }
  }
  return nearest;
}

}  // namespace redline
