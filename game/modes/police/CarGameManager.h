#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"
#include "net/views/RoomCallbacksComponent.h"
#include "ui/Label.h"

namespace redline {

// The police chase's scene manager: one player of the room is the racer, every other one
// police. On its first frame the master draws the racer from the room's players (only while
// none is drawn) and tells everyone with the buffered "SetRacer"; half a second later each
// device creates its role's car over the network at its role's point (police by actor number
// modulo the police points) and shows "You are the " + role for roleShowTime.
//
// The drawn racer is a device static that outlives the scene: it is cleared only when this
// manager hears that its client left the room and no room of two or more remains.
// "SetRacer" is taken only from the master, who controls the scene's view: a player could
// otherwise make itself the racer.
class CarGameManager : public RoomCallbacksComponent, public RemoteCalls<CarGameManager> {
  REDLINE_COMPONENT(CarGameManager)
 public:
  static void Describe(TypeBuilder<CarGameManager>& t) {
    t.Field("racerCarPrefab", &CarGameManager::racerCarPrefab)
        .Field("policeCarPrefab", &CarGameManager::policeCarPrefab)
        .Field("racerSpawn", &CarGameManager::racerSpawn)
        .Field("policeSpawns", &CarGameManager::policeSpawns)
        .Field("rolePanel", &CarGameManager::rolePanel)
        .Field("roleText", &CarGameManager::roleText)
        .Field("roleShowTime", &CarGameManager::roleShowTime)
        .Method("ShowRolePanel", &CarGameManager::ShowRolePanel)
        .Method("HideRolePanel", &CarGameManager::HideRolePanel)
        .Invokable("SpawnPlayerCar", &CarGameManager::SpawnPlayerCar)
        .Invokable("HideRolePanel", &CarGameManager::HideRolePanel);
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<CarGameManager>& t) {
    t.Add("SetRacer", &CarGameManager::SetRacer);
  }

  static constexpr const char* kRacerRole = "Racer 🚗";
  static constexpr const char* kPoliceRole = "Police 🚓";

  TemplateRef racerCarPrefab;
  TemplateRef policeCarPrefab;
  Ref<SceneObject> racerSpawn;
  std::vector<Ref<SceneObject>> policeSpawns;
  Ref<SceneObject> rolePanel;
  Ref<Label> roleText;
  float roleShowTime = 3.0f;

  // The current device's drawn racer: an actor number, -1 while none is drawn.
  static int RacerActorNumber();
  static void SetRacerActorNumber(int actor);

  void OnFirstFrame() override;
  void OnRoomLeft() override;

  // Creates this device's role car and announces the role.
  void SpawnPlayerCar();
  void ShowRolePanel(std::string role);
  void HideRolePanel();

  // The car this device created; none before the spawn or when it failed.
  SceneObject* SpawnedCar() const { return spawnedCar_.Get(); }

 private:
  void SetRacer(int32_t actor, const NetworkMessageInfo& info);
  SceneObject* PoliceSpawnFor(int actor) const;

  Ref<SceneObject> spawnedCar_;
};

}  // namespace redline
