#include "net/views/NetworkView.h"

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
  if (!networkCreated) return IsSceneView() && client.IsMaster();
  return owner != 0 && owner == client.LocalPlayer().actor;
}

bool NetworkView::CallWith(const std::string& method, RemoteTarget target, ValueArray arguments) {
  return NetworkSystem::Of(GetDevice()).SendCall(*this, method, target, std::move(arguments));
}

const std::vector<Ref<Component>>& NetworkView::Observed() {
  if (!observedResolved) {
    observedResolved = true;
    std::vector<Ref<Component>> fromCode = std::move(observed);
    observed.clear();
    for (const std::string& type : observedTypes) {
      for (const auto& component : Object().Components()) {
        if (component->TypeName() == type) {
          observed.push_back(Ref<Component>(component));
          break;
        }
      }
    }
    observed.insert(observed.end(), fromCode.begin(), fromCode.end());
  }
  return observed;
}

void NetworkView::AddObserved(Component& component) {
  Observed();
  observed.push_back(Ref<Component>(component.shared_from_this()));
}

void NetworkView::OnCreated() { NetworkSystem::Of(GetDevice()).Register(*this); }

void NetworkView::OnDestroyed() {
  if (registeredWith != nullptr) registeredWith->Unregister(*this);
}

}  // namespace redline
