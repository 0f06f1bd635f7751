/*
 * Decides who controls a view and which components it streams, and passes calls and registration
 * to the device's NetworkSystem. Control has two sources: a networkCreated view answers from its
 * stored owner, while any other view follows the room's current master, so it changes hands with
 * the master. The observed list is resolved from type names on first use and kept from then on.
 */
#include "net/views/NetworkView.h"

#include <algorithm>

#include "core/Device.h"
#include "core/SceneObject.h"
#include "net/views/NetworkSystem.h"

namespace redline {
namespace {
// Ids below this belong to scene objects; the room server uses the same split.
constexpr int32_t SceneViewLimit = 1000;
}  // namespace

NetworkView* NetworkView::Of(const Component& component) {
  return component.Object().GetComponentInParent<NetworkView>();
}

bool NetworkView::IsSceneView() const { return !networkCreated && viewId > 0 && viewId < SceneViewLimit; }

int32_t NetworkView::Owner() const {
  if (networkCreated) return owner;
  const RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  return client.InRoom() ? client.Room()->MasterActor() : 0;
}

bool NetworkView::IsMine() const {
  const RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  // The id check matters on the master too: a view left at id 0 and not created over the network
  // is not its own.
  if (!networkCreated) return IsSceneView() && client.IsMaster();
  return owner != 0 && owner == client.LocalPlayer().actor;
}

bool NetworkView::CallWith(const std::string& method, RemoteTarget target, ValueArray arguments) {
  return NetworkSystem::Of(GetDevice()).SendCall(*this, method, target, std::move(arguments));
}

const std::vector<Ref<Component>>& NetworkView::Observed() {
  if (!observedResolved) {
    // Names are looked up only once, so a component attached to the object later is not picked up.
    observedResolved = true;
    std::vector<Ref<Component>> fromCode = std::move(observed);
    observed.clear();
    for (const std::string& type : observedTypes) {
      auto found = std::find_if(Object().Components().begin(), Object().Components().end(),
                                [&](const auto& component) { return component->TypeName() == type; });
      if (found == Object().Components().end()) {
        GetDevice().Logs().Warning("[Network] " + Object().Name() + " observes " + type + ", which it does not have");
        continue;
      }
      observed.push_back(Ref<Component>(*found));
    }
    observed.insert(observed.end(), fromCode.begin(), fromCode.end());
  }
  return observed;
}

void NetworkView::AddObserved(Component& component) {
  // Resolving first keeps the named components ahead: with two of them found, the added one
  // streams at index 2.
  Observed();
  observed.push_back(Ref<Component>(component.shared_from_this()));
}

void NetworkView::OnCreated() { NetworkSystem::Of(GetDevice()).Register(*this); }

void NetworkView::OnDestroyed() {
  // Of would install an offline network on a device that has none, so the recorded system is used
  // instead.
  if (registeredWith != nullptr) registeredWith->Unregister(*this);
}

}  // namespace redline
