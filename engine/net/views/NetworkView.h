#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "net/protocol/RemoteTarget.h"
#include "net/protocol/Value.h"
#include "net/views/NetValueConversion.h"

namespace redline {

class NetworkSystem;

// An object's identity in the room. Scene views carry a fixed id from the scene data (1..999,
// unique in the scene) and are controlled by the room's master; views of objects created over
// the network get ids allocated to their creator, who owns them. Ids and owner are set before
// any creation callback of the object's components.
//
// Remote calls go by method name through any view, to the components of its object that list
// the name (see RemoteCalls). The observed components stream the owner's state at each send
// tick, in list order.
class NetworkView : public Component {
  REDLINE_COMPONENT(NetworkView)

 public:
  static void Describe(TypeBuilder<NetworkView>& t) {
    t.Field("viewId", &NetworkView::viewId).Field("observed", &NetworkView::observedTypes);
  }

  // Scene data: the fixed id of a scene view (0 for views of templates).
  int viewId = 0;
  // Scene data: the type names of the object's components it observes, in stream order.
  std::vector<std::string> observedTypes;

  // The view on the component's object, else on its nearest ancestor; none without one.
  static NetworkView* Of(const Component& component);

  int32_t ViewId() const { return viewId; }
  bool IsSceneView() const;
  // The owning actor: the creator of a created object, the room's master for a scene view
  // (0 outside a room).
  int32_t Owner() const;
  int32_t Creator() const { return creator; }
  // Whether this device controls the view.
  bool IsMine() const;
  // The data given with the networked creation (null for scene views).
  const Value& InstantiationData() const { return instantiationData; }

  // Components that implement StreamObserver, in stream order: those named in observedTypes,
  // then any added from code.
  const std::vector<Ref<Component>>& Observed();
  void AddObserved(Component& component);

  // Sends a remote call; false when it was refused (outside a room, unknown view, bad
  // arguments), with a log line saying why. All and AllBuffered run here at once, inside the
  // call, with this device as the sender.
  template <class... A>
  bool Call(const std::string& method, RemoteTarget target, const A&... arguments) {
    return CallWith(method, target, ValueArray{netvalue::ToValue(arguments)...});
  }
  bool CallWith(const std::string& method, RemoteTarget target, ValueArray arguments);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  friend class NetworkSystem;

  int32_t owner = 0;
  int32_t creator = 0;
  bool networkCreated = false;
  Value instantiationData;
  // Remote calls from the room wait until the object's first frame has run.
  int64_t callsWaitUntilFrame = -1;
  size_t waitingCalls = 0;
  uint32_t lastStreamSequence = 0;
  int32_t lastStreamSender = 0;
  NetworkSystem* registeredWith = nullptr;
  std::vector<Ref<Component>> observed;
  bool observedResolved = false;
};

}  // namespace redline
