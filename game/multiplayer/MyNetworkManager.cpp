/*
 * Keeps one live instance per device and creates the local player's networked car on request.
 * OnCreated claims the device's slot or destroys the newcomer, and Singleton reads that same slot.
 * SpawnPlayerCar works from the instance's own spawnPoints.
 */
#include "multiplayer/MyNetworkManager.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Objects.h"
#include "core/Random.h"
#include "net/views/NetworkSystem.h"

namespace redline {

void MyNetworkManager::Describe(TypeBuilder<MyNetworkManager>& t) {
  t.Field("spawnPoints", &MyNetworkManager::spawnPoints).Method("SpawnPlayerCar", &MyNetworkManager::SpawnPlayerCar);
}

MyNetworkManager* MyNetworkManager::Singleton() { return Device::Current().Slot<SingletonSlot>().instance.Get(); }

void MyNetworkManager::OnCreated() {
  Ref<MyNetworkManager>& instance = GetDevice().Slot<SingletonSlot>().instance;
  // One whose object is on its way out this frame no longer counts as live.
  if (MyNetworkManager* live = instance.Get(); live && live != this && !live->Object().IsDestroyRequested()) {
    // Returns without touching the slot, so the first instance stays registered.
    Objects::Destroy(Object());
    return;
  }
  instance = Self<MyNetworkManager>();
  Objects::KeepAcrossLoads(Object());
}

void MyNetworkManager::SpawnPlayerCar() {
  if (spawnPoints.empty()) {
    Log::Error("No spawn points set!");
    return;
  }
  // The upper bound is exclusive: 4 points give 0 to 3. The empty list has to be ruled out first,
  // as it leaves no index to draw.
  int index = Random::Range(0, static_cast<int>(spawnPoints.size()));
  const Transform& point = spawnPoints[static_cast<size_t>(index)]->GetTransform();
  Log::Info("Spawning player's car prefab...");
  NetworkSystem::Current().Instantiate("Car", point.Position(), point.Rotation(), 0);
}

}  // namespace redline
