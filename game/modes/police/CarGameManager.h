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
// police. On its first frame the master draws the racer from the room's players, every chase
// afresh, and tells everyone with the buffered "SetRacer"; half a second later each device
// creates its role's car over the network at its role's point (police by their place among the
// room's police, modulo the police points) and shows "You are the " + role for roleShowTime. A
// device that has not heard "SetRacer" by then waits for it (up to ten seconds, then police).
//
// When a player leaves and the chase has no racer or no police any more, the players left
// return to the menu walkoverReturnTime later, as the defeat does; a racer left alone wins
// ("DeclareWinner" with "Racer").
//
// The drawn racer is a device static that outlives the scene: cleared when a chase starts and
// when this manager hears that its client left the room and no room of two or more remains.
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
        .Field("walkoverReturnTime", &CarGameManager::walkoverReturnTime)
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
  float walkoverReturnTime = 5.0f;

  // The current device's drawn racer: an actor number, -1 while none is drawn.
  static int RacerActorNumber();
  static void SetRacerActorNumber(int actor);

  void OnFirstFrame() override;
  void OnRoomLeft() override;
  void OnPlayerLeft(const PlayerInfo& player) override;

  // Creates this device's role car and announces the role.
  void SpawnPlayerCar();
  void ShowRolePanel(std::string role);
  void HideRolePanel();

  // The car this device created; none before the spawn or when it failed.
  SceneObject* SpawnedCar() const { return spawnedCar_.Get(); }

 private:
  void SetRacer(int32_t actor, const NetworkMessageInfo& info);
  SceneObject* PoliceSpawnFor(int actor) const;

  static constexpr float kRacerWait = 0.25f;
  static constexpr int kMaxRacerWaits = 40;

  Ref<SceneObject> spawnedCar_;
  int racerWaits_ = 0;
  bool ended_ = false;
};

}  // namespace redline
