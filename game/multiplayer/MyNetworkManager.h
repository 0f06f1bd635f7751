#pragma once

#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

// The run's network callbacks object, kept across scene loads: the first instance stays and a
// copy in a later scene destroys its own object at creation. SpawnPlayerCar creates the
// networked template "Car" at a random spawn point, owned by the local player.
class MyNetworkManager : public RoomCallbacksComponent {
  REDLINE_COMPONENT(MyNetworkManager)

 public:
  static void Describe(TypeBuilder<MyNetworkManager>& t);

  // The device's slot for the instance.
  struct SingletonSlot {
    Ref<MyNetworkManager> instance;
  };
  // The current device's live instance, or none.
  static MyNetworkManager* Singleton();

  std::vector<Ref<SceneObject>> spawnPoints;

  void SpawnPlayerCar();

  void OnCreated() override;
};

}  // namespace redline
