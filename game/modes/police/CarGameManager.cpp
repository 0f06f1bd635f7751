/*
 * Assigns each device a role and creates the car for it. The master's draw goes into a per-device
 * slot and travels to the others as a remote call; the delayed spawn then compares the local actor
 * number with that slot. The slot must therefore be filled before the spawn runs, since a device
 * that still reads -1 takes the police branch.
 */
#include "police/CarGameManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"

namespace redline {

namespace {
struct RacerSlot {
  int actor = -1;
};
}  // namespace

int CarGameManager::RacerActorNumber() { return Device::Current().Slot<RacerSlot>().actor; }
void CarGameManager::SetRacerActorNumber(int actor) { Device::Current().Slot<RacerSlot>().actor = actor; }

void CarGameManager::OnFirstFrame() {
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  // Without a ready connection nothing is scheduled, so this device gets neither a car nor a role
  // panel.
  if (!client.IsConnectedAndReady()) return;
  if (client.IsMaster() && RacerActorNumber() == -1) {
    if (const CurrentRoom* room = client.Room(); room && room->PlayerCount() > 0) {
      const auto& players = room->Players();
      const int racer = players[static_cast<size_t>(Random::Range(0, static_cast<int>(players.size())))].actor;
      // Stored locally first, so the master's own role does not depend on its call coming back.
      SetRacerActorNumber(racer);
      if (NetworkView* view = NetworkView::Of(*this)) view->Call("SetRacer", RemoteTarget::AllBuffered, racer);
    }
  }
  // Gives the master's buffered call time to arrive before the others pick their role.
  Invoke("SpawnPlayerCar", 0.5f);
}

void CarGameManager::SetRacer(int32_t actor, const NetworkMessageInfo& info) {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  SetRacerActorNumber(actor);
}

SceneObject* CarGameManager::PoliceSpawnFor(int actor) const {
  const int count = static_cast<int>(policeSpawns.size());
  if (count == 0) return nullptr;
  // Adding count before the second modulo keeps the index in range for a negative actor: with 3
  // points, 4 gives 1 and -1 gives 2.
  return policeSpawns[static_cast<size_t>(((actor % count) + count) % count)].Get();
}

void CarGameManager::SpawnPlayerCar() {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  const int actor = net.Client().LocalPlayer().actor;
  const bool racer = actor == RacerActorNumber();
  const TemplateRef& prefab = racer ? racerCarPrefab : policeCarPrefab;
  SceneObject* point = racer ? racerSpawn.Get() : PoliceSpawnFor(actor);
  if (!prefab.IsSet() || point == nullptr) {
    Log::Error(racer ? "[CarGameManager] The racer car template or its spawn point is not set."
                     : "[CarGameManager] The police car template or the police spawn points are not set.");
    return;
  }
  const Transform& at = point->GetTransform();
  // A failed creation leaves spawnedCar_ as it was, and the role is still announced.
  if (SceneObject* car = net.Instantiate(prefab.name, at.Position(), at.Rotation())) spawnedCar_ = car->Handle();
  ShowRolePanel(racer ? kRacerRole : kPoliceRole);
}

void CarGameManager::ShowRolePanel(std::string role) {
  SceneObject* panel = rolePanel.Get();
  Label* text = roleText.Get();
  if (!panel || !text) return;
  panel->SetActive(true);
  text->SetText("You are the " + role);
  // Drops a hide still pending from an earlier call, which would otherwise cut this showing short.
  CancelInvoke("HideRolePanel");
  Invoke("HideRolePanel", roleShowTime);
}

void CarGameManager::HideRolePanel() {
  if (SceneObject* panel = rolePanel.Get()) panel->SetActive(false);
}

void CarGameManager::OnRoomLeft() {
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  // With two or more players still in the room the drawn racer stays valid, so the slot is kept.
  if (!room || room->PlayerCount() <= 1) SetRacerActorNumber(-1);
}

}  // namespace redline
