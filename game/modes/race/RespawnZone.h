#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/LayerMask.h"
#include "race/AllowedCars.h"

namespace redline {

class Collider;

// A volume that puts cars back on the track: a networked car that enters it goes to a respawn
// point and stops. Every device keeps the per-car cooldown from the entries it sees, but only
// the car's owner moves it, through the car's CarRespawnSync so that every copy jumps too
// (without one, the owner moves it alone, with a warning).
//
// The point: a random entry of respawnPoints when useRandomPoint is set, else respawnPoint,
// else the entry of respawnPoints nearest to the car (the earlier of equally near ones). With
// useCheckpoint set, a car that has passed a checkpoint goes back to its CarCheckpointManager's
// pose instead, so a fall late in the race does not cost the whole lap.
class RespawnZone : public Component {
  REDLINE_COMPONENT(RespawnZone)
 public:
  static void Describe(TypeBuilder<RespawnZone>& t) {
    t.Field("respawnPoint", &RespawnZone::respawnPoint)
        .Field("respawnPoints", &RespawnZone::respawnPoints)
        .Field("useRandomPoint", &RespawnZone::useRandomPoint)
        .Field("filterByTag", &RespawnZone::filterByTag)
        .Field("carTag", &RespawnZone::carTag)
        .Field("carLayers", &RespawnZone::carLayers)
        .Field("allowedCarPrefabs", &RespawnZone::allowedCarPrefabs)
        .Field("zeroVelocity", &RespawnZone::zeroVelocity)
        .Field("cooldownPerCar", &RespawnZone::cooldownPerCar)
        .Field("useCheckpoint", &RespawnZone::useCheckpoint);
  }

  Ref<SceneObject> respawnPoint;
  std::vector<Ref<SceneObject>> respawnPoints;
  bool useRandomPoint = false;
  bool filterByTag = true;
  std::string carTag = "Car";
  LayerMask carLayers = LayerMask::All();  // the entering collider's own object's layer
  std::vector<TemplateRef> allowedCarPrefabs;
  bool zeroVelocity = true;      // for cars moved without CarRespawnSync
  float cooldownPerCar = 0.5f;   // s of game time
  bool useCheckpoint = false;    // a car past a checkpoint returns to it

  const std::vector<std::string>& AllowedPrefabNames() const { return allowed_.Names(); }

  // Warns about a collider that is not a trigger (and makes it one) and about missing points.
  void OnCreated() override;
  void OnTriggerEnter(Collider& other) override;

  // The point for a car at the given position; none without a usable one.
  SceneObject* ChoosePoint(const Vector3& carPosition) const;

 private:
  AllowedCars allowed_;
  std::map<int32_t, float> lastRespawnAt_;  // per car view id: game time of its last entry
};

}  // namespace redline
