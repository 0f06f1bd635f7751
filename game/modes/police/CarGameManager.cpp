#include "police/CarGameManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Random.h"
#include "core/Objects.h"
#include "core/Transform.h"
#include "multiplayer/PlayerSlot.h"
#include "police/MenuReturn.h"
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
  if (!client.IsConnectedAndReady()) return;
  // Each chase draws afresh: a racer kept from an earlier chase may not be in this room at all.
  // Until the master's buffered "SetRacer" arrives this device knows no racer.
  SetRacerActorNumber(-1);
  if (client.IsMaster()) {
    if (const CurrentRoom* room = client.Room(); room && room->PlayerCount() > 0) {
      const auto& players = room->Players();
      const int racer = players[static_cast<size_t>(Random::Range(0, static_cast<int>(players.size())))].actor;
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
  // The place among the room's police, so no two police cars share a point.
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  const int racer = RacerActorNumber();
  const int slot = room ? PlayerSlot::Of(*room, actor, [racer](int32_t a) { return a != racer; }) : actor;
  return policeSpawns[static_cast<size_t>(((slot % count) + count) % count)].Get();
}

void CarGameManager::SpawnPlayerCar() {
  NetworkSystem& net = NetworkSystem::Of(GetDevice());
  if (spawnedCar_) return;
  // The master's "SetRacer" may come later than the half second on a slow link; a device that
  // picked its role without it would make a second racer or none.
  if (RacerActorNumber() == -1 && racerWaits_ < kMaxRacerWaits) {
    ++racerWaits_;
    Invoke("SpawnPlayerCar", kRacerWait);
    return;
  }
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

void CarGameManager::OnPlayerLeft(const PlayerInfo&) {
  // Players who cannot finish the chase end it: police without a racer return to the menu, and
  // a racer without police has escaped them.
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  SceneObject* car = spawnedCar_.Get();
  if (ended_ || !room || !car) return;
  const int racer = RacerActorNumber();
  bool racerIn = false;
  bool policeIn = false;
  for (const PlayerInfo& player : room->Players()) (player.actor == racer ? racerIn : policeIn) = true;
  if (racerIn && policeIn) return;
  ended_ = true;
  if (!racerIn) {
    Log::Info("[CarGameManager] The racer left the chase.");
  } else if (NetworkView* view = car->GetComponent<NetworkView>(); view && view->IsMine() && racer == room->LocalActor()) {
    view->Call("DeclareWinner", RemoteTarget::All, std::string("Racer"));
  }
  Objects::Create("MenuReturn").AddComponent<MenuReturn>().Begin(walkoverReturnTime);
}

void CarGameManager::OnRoomLeft() {
  const CurrentRoom* room = NetworkSystem::Of(GetDevice()).Client().Room();
  // With two or more players still in the room the drawn racer stays valid, so the slot is kept.
  if (!room || room->PlayerCount() <= 1) SetRacerActorNumber(-1);
}

}  // namespace redline
