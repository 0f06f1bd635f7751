/*
 * Works out team and slot from the local actor number alone, so players get their places without
 * exchanging messages. Spawn picks the template and point, creates the car through the network,
 * gives it its team and then attaches the camera. A missing template or point stops it before a
 * car is created.
 */
#include "football/CarSpawnerfoot.h"

#include <algorithm>

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Transform.h"
#include "core/text/CompositeFormat.h"
#include "driving/PlayerCameraFollow.h"
#include "football/CarTeam.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"

namespace redline {

// Remainder and quotient of (n - 1) toward zero; actor numbers start at 1.
int CarSpawnerfoot::TeamOf(int actor) { return (actor - 1) % 2 == 0 ? 0 : 1; }
// Actor 5 gives 4 / 2 = 2, the third slot, on team A since 4 % 2 = 0; actor 6 gives 5 / 2 = 2 as
// well, on team B.
int CarSpawnerfoot::SlotOf(int actor) { return (actor - 1) / 2; }

void CarSpawnerfoot::OnFirstFrame() {
  if (NetworkSystem::Of(GetDevice()).Client().IsConnectedAndReady()) Spawn();
}

void CarSpawnerfoot::Spawn() {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  const int actor = net.Client().LocalPlayer().actor;
  const int team = TeamOf(actor);
  const int slot = SlotOf(actor);
  const TemplateRef& prefab = team == 0 ? teamACarPrefab : teamBCarPrefab;
  const std::vector<Ref<SceneObject>>& points = team == 0 ? teamASpawnPoints : teamBSpawnPoints;
  SceneObject* point = nullptr;
  // With three points, slot 5 is clamped to index 2. An empty list must be skipped, since the
  // upper bound would be -1, and it leaves the point null for the error below.
  if (!points.empty()) point = points[static_cast<size_t>(std::clamp(slot, 0, static_cast<int>(points.size()) - 1))].Get();
  if (!prefab.IsSet() || point == nullptr) {
    Log::Error("CarSpawner setup is missing prefabs or spawn points!");
    return;
  }

  const Transform& at = point->GetTransform();
  SceneObject* car = net.Instantiate(prefab.name, at.Position(), at.Rotation());
  if (car == nullptr) return;
  spawnedCar_ = car->Handle();
  car->AddComponent<CarTeam>().teamID = team;

  const NetworkView* view = car->GetComponent<NetworkView>();
  // An unset camera template skips only the camera; the car stays.
  if (view != nullptr && view->IsMine() && cameraPrefab.IsSet()) AttachCamera(*car);

  Log::Info(Format(GetDevice().CurrentCulture(), "Spawned Player {0} on Team {1} at slot {2}", actor,
                   team == 0 ? "A" : "B", slot));
}

void CarSpawnerfoot::AttachCamera(SceneObject& car) {
  SceneObject& camera = Objects::Instantiate(cameraPrefab.name);
  spawnedCamera_ = camera.Handle();
  if (auto* follow = camera.GetComponent<PlayerCameraFollow>()) follow->SetTarget(&car.GetTransform());
}

}  // namespace redline
