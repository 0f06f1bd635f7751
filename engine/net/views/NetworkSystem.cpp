/*
 * Joins the room client to the scene, so that room messages become changes to objects and local
 * changes become messages. Pump lets the client deliver what arrived, and the message handlers
 * find their objects by view id; Send later runs the calls that had to wait, writes the streams of
 * this device's views and flushes the transport. A synced scene load raises holdingForLoad and
 * makes the client hold room messages until AfterSceneLoad, or a Pump that finds no load pending,
 * releases them. Views and created objects are kept by weak pointer, so each use locks the pointer
 * first and skips what is gone.
 */
#include "net/views/NetworkSystem.h"

#include "net/protocol/StreamLimits.h"

#include <algorithm>
#include <utility>

#include "core/Device.h"
#include "core/ErrorReporting.h"
#include "core/Errors.h"
#include "core/NetworkedComponent.h"
#include "core/Objects.h"
#include "core/SceneObject.h"
#include "net/views/NetValueConversion.h"
#include "net/views/NetworkView.h"
#include "net/views/OfflineTransport.h"
#include "net/views/RemoteCallReceiver.h"
#include "net/views/StreamObserver.h"

namespace redline {
namespace {

// Master is left out because it depends on who the master is at the moment of the call; SendCall
// adds that case itself.
bool RunsLocally(RemoteTarget target) { return target == RemoteTarget::All || target == RemoteTarget::AllBuffered; }

std::string ViewText(int32_t viewId) { return "view " + std::to_string(viewId); }

NetVector3 ToNet(const Vector3& v) { return {v.x, v.y, v.z}; }
NetQuaternion ToNet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

// Members are built in the order the header declares them, so ownedTransport and settings exist
// before the client that is given the transport and the settings. Destruction runs the other way,
// so an owned transport outlives the client that uses it. Keep that declaration order.
NetworkSystem::NetworkSystem(Device& device, Transport& transport, std::unique_ptr<Transport> owned)
    : device(device), ownedTransport(std::move(owned)), transport(transport), client(transport, settings) {
  client.AddListener(this);
  client.AddEventListener(this);
  client.SetMessageSink(this);
  client.SetWarningSink([this](std::string_view text) { this->device.Logs().Warning(text); });
}

// A view can outlive the system, so its back pointer is cleared here; otherwise it would point at
// a destroyed object.
NetworkSystem::~NetworkSystem() {
  for (auto& [id, weak] : views) {
    if (auto view = std::static_pointer_cast<NetworkView>(weak.lock())) view->registeredWith = nullptr;
  }
}

NetworkSystem& NetworkSystem::Install(Device& device, Transport& transport) {
  if (device.FindSystem<NetworkSystem>() != nullptr) throw PlatformError("The device has a network already");
  return device.AddSystem(std::make_unique<NetworkSystem>(device, transport));
}

NetworkSystem& NetworkSystem::Install(Device& device, std::unique_ptr<Transport> transport) {
  if (device.FindSystem<NetworkSystem>() != nullptr) throw PlatformError("The device has a network already");
  // The reference is taken before the pointer is moved from. Moving a unique_ptr leaves the
  // transport itself where it is, so the reference stays good.
  Transport& ref = *transport;
  return device.AddSystem(std::make_unique<NetworkSystem>(device, ref, std::move(transport)));
}

// This lookup can install: after it has run on a device without a network, the offline one is in
// place and a later Install throws.
NetworkSystem& NetworkSystem::Of(Device& device) {
  if (auto* system = device.FindSystem<NetworkSystem>()) return *system;
  return Install(device, std::make_unique<OfflineTransport>());
}

NetworkSystem& NetworkSystem::Current() { return Of(Device::Current()); }

// ---- the frame ----

void NetworkSystem::Pump(Device&) {
  // Stays true until Send clears it. Register and OnRemoteCall read it to tell whether a new
  // object still gets its first frame in the current frame.
  beforeFirstFrames = true;
  // A synced load that never happened (a bad scene file, or another load replaced it) must not
  // hold the room's messages for ever.
  if (holdingForLoad && !device.Scenes().HasPendingLoad()) {
    device.Logs().Warning("[Network] The synced scene load did not happen; releasing the held messages");
    // Unlike AfterSceneLoad, this leaves activeSceneLoad alone, so objects made here keep the
    // earlier stamp. For a joiner that is still NotTheRoomsScene.
    ReleaseHeld();
  }
  client.Pump(device.Clock().realTime);
}

void NetworkSystem::Send(Device&) {
  beforeFirstFrames = false;
  // Waiting calls run before the streams are written, so state they change is already in this
  // tick's values.
  ReleaseWaitingCalls();
  double now = device.Clock().realTime;
  if (client.InRoom() && settings.sendRate > 0 && now >= nextSendTime) {
    // A sendRate of zero or less never gets here, which also keeps the division valid. With a rate
    // of 10 the interval is 0.1: a tick due at 5.00 that runs at 5.03 sets the next to max(5.10,
    // 5.08) = 5.10 and keeps the rhythm. If it runs at 7.00 after a stall, the next is max(5.10,
    // 7.05) = 7.05, so the missed ticks are dropped.
    double interval = 1.0 / settings.sendRate;
    // After a stall, tick once and start again from now rather than catching up.
    nextSendTime = std::max(nextSendTime + interval, now + interval * 0.5);
    WriteStreams();
  }
  // Flushed every frame, not only on a send tick, so calls, creations and other messages do not
  // wait for the stream rate.
  transport.Flush();
}

void NetworkSystem::AfterSceneLoad(Device&) {
  if (!holdingForLoad) return;
  activeSceneLoad = loadingSceneLoad;
  ReleaseHeld();
}

// The flush comes after the disconnect, so that anything the disconnect queued can still leave.
void NetworkSystem::Shutdown(Device&) {
  if (client.IsConnected()) client.Disconnect(DisconnectCause::ApplicationQuit);
  transport.Flush();
}

// ---- views ----

void NetworkSystem::Register(NetworkView& view) {
  // Id 0 means the view has no identity in the room: it is never entered in the map, so no message
  // finds it and it writes no stream.
  if (view.viewId == 0) return;
  auto found = views.find(view.viewId);
  // Registering the same view again, or taking over an id whose view has expired, is normal and
  // gives no warning.
  if (found != views.end() && !found->second.expired() && found->second.lock().get() != &view) {
    device.Logs().Warning("[Network] Two views share the id " + std::to_string(view.viewId) +
                          "; the newer one takes it");
  }
  views[view.viewId] = view.weak_from_this();
  view.registeredWith = this;
  // Remote calls reach an object only once its first frame has run: this frame's for one
  // that appears before the first frames, the next frame's otherwise.
  view.callsWaitUntilFrame = device.Clock().frameCount + (beforeFirstFrames ? 0 : 1);
}

void NetworkSystem::Unregister(NetworkView& view) {
  view.registeredWith = nullptr;
  auto found = views.find(view.viewId);
  if (found == views.end()) return;
  auto current = found->second.lock();
  // The entry goes only if it is this view's own or already expired. When a newer view has taken
  // over the id, the older one's departure must not remove it.
  if (!current || current.get() == &view) views.erase(found);
}

// An object already asked to be destroyed counts as missing, so messages no longer reach it and
// OnCreateObject may use its id for a new copy. The cast holds because Register puts nothing but
// NetworkViews in the map.
NetworkView* NetworkSystem::FindView(int32_t viewId) const {
  auto found = views.find(viewId);
  if (found == views.end()) return nullptr;
  auto view = found->second.lock();
  if (!view || view->Object().IsDestroyRequested()) return nullptr;
  return static_cast<NetworkView*>(view.get());
}

// ---- creation and destruction ----

SceneObject* NetworkSystem::Instantiate(const std::string& templateName, const Vector3& position,
                                        const Quaternion& rotation, uint8_t group, Value data) {
  if (!client.InRoom()) {
    device.Logs().Error("[Network] Cannot create " + templateName + " outside a room");
    return nullptr;
  }
  if (!device.Assets().HasTemplate(templateName)) {
    device.Logs().Error("[Network] No template named " + templateName);
    return nullptr;
  }
  int32_t actor = client.LocalPlayer().actor;
  std::vector<int32_t> ids;
  bool outOfIds = false;
  SceneObject* copy = nullptr;
  try {
    copy = &Objects::Instantiate(templateName, position, rotation, nullptr, [&](SceneObject& object) {
      // The order of this list decides which id each view gets. OnCreateObject walks its own copy
      // the same way and pairs by position, so both devices must find the template's views in the
      // same order.
      std::vector<NetworkView*> templateViews = object.GetComponentsInChildren<NetworkView>(true);
      // Refused before any of its components hears of its creation.
      if (templateViews.empty()) Objects::Destroy(object);
      for (NetworkView* view : templateViews) {
        int32_t id = client.AllocateViewId();
        // The loop goes on after a failed allocation; the whole creation is refused below, before
        // anything is sent.
        if (id == 0) outOfIds = true;
        view->viewId = id;
        view->owner = actor;
        view->creator = actor;
        view->networkCreated = true;
        view->instantiationData = data;
        ids.push_back(id);
      }
    });
  } catch (const PlatformError& error) {
    device.Logs().Error("[Network] Cannot create " + templateName + ": " + error.what());
    return nullptr;
  }
  if (ids.empty() || outOfIds) {
    device.Logs().Error(ids.empty() ? "[Network] Template " + templateName + " has no network view"
                                    : "[Network] No view ids left for " + templateName);
    Objects::Destroy(*copy);
    return nullptr;
  }
  // Remembered so that leaving the room removes it. Scene objects never enter this list.
  networkCreated.push_back(copy->weak_from_this());
  // Sent only once the local copy stands, so the others never hear of a refused creation. The data
  // can be moved here because the views took theirs in the callback, which has finished.
  client.SendCreateObject(msg::CreateObject{0, ids, templateName, ToNet(position), ToNet(rotation), group,
                                            std::move(data), activeSceneLoad});
  return copy;
}

bool NetworkSystem::Destroy(SceneObject& object) {
  NetworkView* view = object.GetComponent<NetworkView>();
  if (!client.InRoom() || view == nullptr || view->viewId == 0) {
    Objects::Destroy(object);
    return true;
  }
  // A scene view answers to the master alone; a created object answers to its owner as well. On
  // refusal nothing is sent and the object stays.
  bool allowed = view->IsSceneView() ? client.IsMaster() : (view->IsMine() || client.IsMaster());
  if (!allowed) {
    device.Logs().Warning("[Network] Only the owner or the master may destroy " + ViewText(view->viewId));
    return false;
  }
  client.SendDestroyObject(view->viewId);
  Objects::Destroy(object);
  return true;
}

void NetworkSystem::OnCreateObject(const msg::CreateObject& creation) {
  // A creation whose first id already has a live view is taken as a repeat and ignored, so
  // receiving it twice makes one copy. The list is known to be non-empty from here on, which the
  // check of assigned below relies on.
  if (creation.viewIds.empty() || FindView(creation.viewIds.front()) != nullptr) return;
  if (!device.Assets().HasTemplate(creation.templateName)) {
    device.Logs().Error("[Network] No template named " + creation.templateName + " for a copy from actor " +
                        std::to_string(creation.owner));
    return;
  }
  // Counts the ids handed out and so tells a refused copy from a good one. With 2 announced ids
  // and 3 views in the local template, the callback returns early, assigned stays 0, and 0 != 2
  // refuses the copy. An empty id list would have passed as 0 == 0.
  size_t assigned = 0;
  SceneObject* copy = nullptr;
  Vector3 position{creation.position.x, creation.position.y, creation.position.z};
  Quaternion rotation{creation.rotation.x, creation.rotation.y, creation.rotation.z, creation.rotation.w};
  try {
    copy = &Objects::Instantiate(creation.templateName, position, rotation, nullptr, [&](SceneObject& object) {
      std::vector<NetworkView*> templateViews = object.GetComponentsInChildren<NetworkView>(true);
      // Only a copy with exactly the views its original announced may exist: anything else
      // (a camera, a template without a network view) is removed before it is created.
      if (templateViews.size() != creation.viewIds.size()) {
        Objects::Destroy(object);
        return;
      }
      for (NetworkView* view : templateViews) {
        view->viewId = creation.viewIds[assigned++];
        view->owner = creation.owner;
        view->creator = creation.owner;
        view->networkCreated = true;
        view->instantiationData = creation.data;
      }
    });
  } catch (const PlatformError& error) {
    device.Logs().Error("[Network] Cannot create a copy of " + creation.templateName + ": " + error.what());
    return;
  }
  if (assigned != creation.viewIds.size()) {
    device.Logs().Error("[Network] Refused a copy of " + creation.templateName + " from actor " +
                        std::to_string(creation.owner) + ": its views differ from the original's");
    return;
  }
  networkCreated.push_back(copy->weak_from_this());
}

void NetworkSystem::OnDestroyObject(const msg::DestroyObject& destroy) {
  // The message names one view but removes its whole object. An id that is unknown or already on
  // its way out is ignored.
  if (NetworkView* view = FindView(destroy.viewId)) Objects::Destroy(view->Object());
}

void NetworkSystem::DestroyNetworkCreated() {
  for (auto& weak : networkCreated) {
    if (auto object = weak.lock()) Objects::Destroy(*object);
  }
  networkCreated.clear();
  waitingCalls.clear();
}

// ---- remote calls ----

bool NetworkSystem::SendCall(NetworkView& view, const std::string& method, RemoteTarget target, ValueArray arguments) {
  if (!client.InRoom()) {
    device.Logs().Warning("[Network] Remote call " + method + " outside a room runs nowhere");
    return false;
  }
  if (view.viewId == 0) {
    device.Logs().Warning("[Network] Remote call " + method + " through a view with no id");
    return false;
  }
  // Arguments are checked before the call is recorded, sent or run, so a refused call leaves no
  // trace on any device.
  for (const Value& argument : arguments) {
    if (!argument.IsFinite()) {
      device.Logs().Error("[Network] Remote call " + method + " refused: an argument is not finite");
      return false;
    }
  }
  // The handlers' table is the same on every device: a mismatch here would fail everywhere.
  for (const auto& component : view.Object().Components()) {
    auto* receiver = dynamic_cast<RemoteCallReceiver*>(component.get());
    if (receiver == nullptr) continue;
    const RemoteMethodTable::Method* handler = receiver->RemoteMethods().Find(method);
    if (handler != nullptr && !handler->Accepts(arguments)) {
      device.Logs().Error("[Network] Remote call " + method + " refused: its arguments do not match " +
                          component->TypeName());
      return false;
    }
  }
  // Past this point the call is accepted, so the recording holds no refused ones.
  if (recording) outgoing.push_back({view.viewId, method, target, arguments});
  int32_t self = client.LocalPlayer().actor;
  // A master-only call by the master runs here and goes nowhere else.
  bool runHere = RunsLocally(target) || (target == RemoteTarget::Master && client.IsMaster());
  // Sent before it runs here, so any call a handler makes in turn is sent after the one that
  // caused it.
  if (!(target == RemoteTarget::Master && client.IsMaster())) client.SendRemoteCall(view.viewId, method, target, arguments);
  if (runHere) Dispatch(view, method, arguments, self, client.NetworkTime());
  // True means the call was accepted; a local Dispatch that found no receiver does not change it.
  return true;
}

bool NetworkSystem::Dispatch(NetworkView& view, const std::string& method, const ValueArray& arguments, int32_t sender,
                             double serverTime) {
  // Receivers are gathered and checked in full before the first one runs, so a mismatch in one
  // component drops the call for all of them instead of leaving it half done. The shared pointers
  // keep the components alive, and the separate list stays valid if a handler adds or removes
  // components.
  struct Receiver {
    std::shared_ptr<Component> component;
    const RemoteMethodTable::Method* handler;
  };
  std::vector<Receiver> receivers;
  for (const auto& component : view.Object().Components()) {
    auto* receiver = dynamic_cast<RemoteCallReceiver*>(component.get());
    if (receiver == nullptr) continue;
    if (const RemoteMethodTable::Method* handler = receiver->RemoteMethods().Find(method)) {
      if (!handler->Accepts(arguments)) {
        device.Logs().Error("[Network] Remote call " + method + " on " + ViewText(view.viewId) +
                            " dropped: its arguments do not match " + component->TypeName());
        return false;
      }
      receivers.push_back({component, handler});
    }
  }
  if (receivers.empty()) {
    device.Logs().Warning("[Network] Remote call " + method + " on " + ViewText(view.viewId) + " has no receiver");
    return false;
  }
  NetworkMessageInfo info{sender, serverTime, &view};
  for (const Receiver& r : receivers) {
    // An earlier handler may have asked for the object's destruction; the remaining ones then do
    // not run.
    if (view.Object().IsDestroyRequested()) break;
    RunGuarded(r.component.get(), "remote call", [&] { r.handler->invoke(*r.component, arguments, info); });
  }
  return true;
}

void NetworkSystem::OnRemoteCall(const msg::RemoteCall& call) {
  NetworkView* view = FindView(call.viewId);
  if (view == nullptr) {
    device.Logs().Warning("[Network] Remote call " + call.method + " for unknown " + ViewText(call.viewId) + " dropped");
    return;
  }
  // A fresh object runs its first frame before the calls addressed to it, so a late joiner's
  // copy keeps what the buffered calls carry.
  if (view->waitingCalls > 0 || view->callsWaitUntilFrame >= device.Clock().frameCount + (beforeFirstFrames ? 0 : 1)) {
    // The count makes later calls to the same view queue behind those already waiting, so they run
    // in order of arrival. A view registered in the pump of frame 10 waits until frame 10: a call
    // in that pump is queued, since 10 >= 10, and runs in that frame's Send. One registered after
    // a load in frame 10 waits until 11, and its calls run in the Send of frame 11.
    ++view->waitingCalls;
    waitingCalls.push_back({view->weak_from_this(), call});
    return;
  }
  Dispatch(*view, call.method, call.arguments, call.sender, call.serverTime);
}

void NetworkSystem::ReleaseWaitingCalls() {
  int64_t frame = device.Clock().frameCount;
  // Calls that are not due yet are set aside in their order and become the new queue at the end.
  // Putting them back into waitingCalls would keep the loop from ending.
  std::deque<WaitingCall> later;
  while (!waitingCalls.empty()) {
    WaitingCall next = std::move(waitingCalls.front());
    waitingCalls.pop_front();
    auto component = next.view.lock();
    if (!component) continue;
    auto* view = static_cast<NetworkView*>(component.get());
    if (view->callsWaitUntilFrame > frame) {
      later.push_back(std::move(next));
      continue;
    }
    // Lowered before the destroy check, so the count stays right whether the call runs or is
    // dropped.
    --view->waitingCalls;
    if (view->Object().IsDestroyRequested()) continue;
    Dispatch(*view, next.call.method, next.call.arguments, next.call.sender, next.call.serverTime);
  }
  waitingCalls = std::move(later);
}

// ---- streams ----

void NetworkSystem::WriteStreams() {
  int32_t self = client.LocalPlayer().actor;
  double time = client.NetworkTime();
  // Strong pointers to every live view are collected first, because an observer may create or
  // destroy views and so change the map during the loop. Ownership is tested only in the loop
  // below.
  std::vector<std::shared_ptr<Component>> owned;
  for (auto& [id, weak] : views) {
    if (auto component = weak.lock()) owned.push_back(std::move(component));
  }
  for (const auto& component : owned) {
    auto& view = static_cast<NetworkView&>(*component);
    if (view.Observed().empty() || !view.Object().ActiveInHierarchy() || view.Object().IsDestroyRequested()) continue;
    if (!view.IsMine()) continue;
    NetworkStream stream = NetworkStream::ForWriting();
    NetworkMessageInfo info{self, time, &view};
    // All observers of a view share one stream. If the first writes 3 values, the second's begin
    // at index 3, so the reading side must take exactly as many from each component or the later
    // ones start at the wrong place.
    for (const Ref<Component>& ref : view.Observed()) {
      Component* observed = ref.Get();
      auto* observer = dynamic_cast<StreamObserver*>(observed);
      if (observer == nullptr) continue;
      RunGuarded(observed, "OnSerializeView", [&] { observer->OnSerializeView(stream, info); });
    }
    // A view whose observers wrote nothing sends no message this tick.
    if (stream.Count() > 0) client.SendStream(view.viewId, stream.TakeValues());
  }
}

void NetworkSystem::OnStream(const msg::Stream& message) {
  NetworkView* view = FindView(message.viewId);
  if (view == nullptr) return;
  // The server checks this too; a copy must not take another player's word for the owner's.
  if (message.sender != view->Owner() || view->IsMine()) return;
  // A pose beyond the world would make the copy's interpolated pose NaN.
  if (!StreamLimits::Within(message.values)) return;
  // Drops repeats and late arrivals, but only against the same sender. After sequence 7 from actor
  // 2, a 6 or 7 from actor 2 is ignored, while a 1 from actor 3, a new owner, is accepted and
  // starts a new count.
  if (message.sender == view->lastStreamSender && message.sequence <= view->lastStreamSequence) return;
  view->lastStreamSender = message.sender;
  view->lastStreamSequence = message.sequence;
  NetworkStream stream = NetworkStream::ForReading(message.values);
  // The time given here is the network time on arrival, whereas a remote call from the room
  // carries the serverTime of its message.
  NetworkMessageInfo info{message.sender, client.NetworkTime(), view};
  for (const Ref<Component>& ref : view->Observed()) {
    Component* observed = ref.Get();
    auto* observer = dynamic_cast<StreamObserver*>(observed);
    if (observer == nullptr) continue;
    RunGuarded(observed, "OnSerializeView", [&] { observer->OnSerializeView(stream, info); });
  }
}

// ---- scene sync ----

void NetworkSystem::LoadSceneForRoom(const std::string& scene) {
  // The publish is tried only by the master, and if it fails the scene still loads, as a plain
  // local load.
  if (client.IsMaster() && client.PublishScene(scene)) {
    BeginSyncedLoad(scene);
    return;
  }
  device.Scenes().LoadScene(scene);
}

void NetworkSystem::BeginSyncedLoad(const std::string& scene) {
  // What is made until the new scene stands belongs to the old one; the new one's number is
  // taken once it does.
  loadingSceneLoad = client.Room() ? client.Room()->SceneLoad() : 0;
  holdingForLoad = true;
  client.HoldRoomMessages();
  device.Scenes().LoadScene(scene);
}

void NetworkSystem::ReleaseHeld() {
  // Lowered before the release: if a released message starts another synced load, clearing the
  // flag afterwards would wipe out the hold that load had just set.
  holdingForLoad = false;
  client.ReleaseRoomMessages();
}

void NetworkSystem::OnSceneLoad(const msg::LoadScene& load) {
  // With sync off, the device stays in its scene and activeSceneLoad keeps its number, so its new
  // objects are still stamped with the earlier load.
  if (automaticSceneSync) BeginSyncedLoad(load.scene);
}

// ---- reports ----

template <class F>
void NetworkSystem::Forward(F&& report) {
  for (Component* target : device.Slot<NetworkCallbackTargets>().Snapshot()) {
    // One disabled by an earlier target of this report hears nothing more.
    if (!target->IsActiveAndEnabled()) continue;
    if (auto* listener = dynamic_cast<RoomClientListener*>(target)) {
      RunGuarded(target, "network callback", [&] { report(*listener); });
    }
  }
}

// Like most reports here, this one changes nothing in the system and goes straight to the targets.
// OnRoomJoined and OnRoomLeft are the two that do work of their own first.
void NetworkSystem::OnMasterReady() {
  Forward([](RoomClientListener& l) { l.OnMasterReady(); });
}

void NetworkSystem::OnDisconnected(DisconnectCause cause) {
  Forward([&](RoomClientListener& l) { l.OnDisconnected(cause); });
}

void NetworkSystem::OnLobbyJoined() {
  Forward([](RoomClientListener& l) { l.OnLobbyJoined(); });
}

void NetworkSystem::OnLobbyLeft() {
  Forward([](RoomClientListener& l) { l.OnLobbyLeft(); });
}

void NetworkSystem::OnRoomList(const std::vector<RoomListEntry>& rooms) {
  Forward([&](RoomClientListener& l) { l.OnRoomList(rooms); });
}

void NetworkSystem::OnRoomCreated() {
  Forward([](RoomClientListener& l) { l.OnRoomCreated(); });
}

void NetworkSystem::OnCreateFailed(FailureCode code, const std::string& message) {
  Forward([&](RoomClientListener& l) { l.OnCreateFailed(code, message); });
}

void NetworkSystem::OnRoomJoined() {
  // Zero makes the first Send in the room a send tick, whatever was left from an earlier room.
  nextSendTime = 0;
  // A joiner that stays in its scene (no sync, or it is the room's already) makes its objects
  // in the room's current one; one that loads the room's scene, once that stands.
  activeSceneLoad = client.Room()->SceneLoad();
  // The room's cache follows the join in this same pump: hold it until the room's scene exists.
  const std::string& scene = client.Room()->Scene();
  if (automaticSceneSync && !scene.empty() && scene != device.Scenes().ActiveSceneName()) {
    // Marks objects made while the room's scene is still loading as not belonging to it;
    // AfterSceneLoad puts the real number in. This is set before the report below, so objects that
    // a listener creates on joining get the right stamp.
    activeSceneLoad = NotTheRoomsScene;
    BeginSyncedLoad(scene);
  }
  Forward([](RoomClientListener& l) { l.OnRoomJoined(); });
}

void NetworkSystem::OnJoinFailed(FailureCode code, const std::string& message) {
  Forward([&](RoomClientListener& l) { l.OnJoinFailed(code, message); });
}

void NetworkSystem::OnRandomJoinFailed(FailureCode code, const std::string& message) {
  Forward([&](RoomClientListener& l) { l.OnRandomJoinFailed(code, message); });
}

void NetworkSystem::OnRoomLeft() {
  // The room client has dropped what it held; the objects of the room go here.
  holdingForLoad = false;
  // With the hold flag already down, a load still under way ends as a plain one, since
  // AfterSceneLoad returns early. Destruction is requested before the report, so listeners hear of
  // the leave after the room's objects have been told to go.
  DestroyNetworkCreated();
  Forward([](RoomClientListener& l) { l.OnRoomLeft(); });
}

void NetworkSystem::OnPlayerJoined(const PlayerInfo& player) {
  Forward([&](RoomClientListener& l) { l.OnPlayerJoined(player); });
}

void NetworkSystem::OnPlayerLeft(const PlayerInfo& player) {
  Forward([&](RoomClientListener& l) { l.OnPlayerLeft(player); });
}

void NetworkSystem::OnMasterChanged(const PlayerInfo& master) {
  Forward([&](RoomClientListener& l) { l.OnMasterChanged(master); });
}

void NetworkSystem::OnRoomPropertiesChanged(const ValueMap& changes) {
  Forward([&](RoomClientListener& l) { l.OnRoomPropertiesChanged(changes); });
}

void NetworkSystem::OnPlayerPropertiesChanged(const PlayerInfo& player, const ValueMap& changes) {
  Forward([&](RoomClientListener& l) { l.OnPlayerPropertiesChanged(player, changes); });
}

// Walks the targets as Forward does, but casts to RoomEventListener, so a callback target without
// that interface is passed over.
void NetworkSystem::OnEvent(uint8_t code, const Value& content, int32_t senderActor) {
  for (Component* target : device.Slot<NetworkCallbackTargets>().Snapshot()) {
    if (!target->IsActiveAndEnabled()) continue;
    if (auto* listener = dynamic_cast<RoomEventListener*>(target)) {
      RunGuarded(target, "network event", [&] { listener->OnEvent(code, content, senderActor); });
    }
  }
}

}  // namespace redline
