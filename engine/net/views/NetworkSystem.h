#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceSystem.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/client/ConnectionSettings.h"
#include "net/client/RoomClient.h"
#include "net/client/RoomClientListener.h"
#include "net/client/RoomEventListener.h"
#include "net/client/RoomMessageSink.h"
#include "net/views/OutgoingCall.h"

namespace redline {

class Component;
class Device;
class NetworkView;
class SceneObject;

// The device's multiplayer client in the engine's frame: it pumps the room client at step 3,
// writes the owned views' streams at the send rate on real time and flushes at step 8, and
// releases the messages held for a synced scene load once the new scene exists (step 10).
//
// Reports go to the enabled RoomCallbacksComponents in the order they were enabled, and
// raised events to those that are also RoomEventListeners, after this system has done its own
// part (a joiner's scene sync, a leaver's clean-up).
//
// Game code reaches it as NetworkSystem::Current(); the low-level operations (connect, lobby,
// rooms, properties, events) are the room client's, through Client().
class NetworkSystem : public DeviceSystem,
                      private RoomClientListener,
                      private RoomMessageSink,
                      private RoomEventListener {
 public:
  NetworkSystem(Device& device, Transport& transport, std::unique_ptr<Transport> owned = {});
  ~NetworkSystem() override;

  // Puts a network on the device, over a transport that outlives it (or that it owns).
  // Throws PlatformError when the device has one already.
  static NetworkSystem& Install(Device& device, Transport& transport);
  static NetworkSystem& Install(Device& device, std::unique_ptr<Transport> transport);
  // The device's network; a device without one gets an offline one whose connects fail.
  static NetworkSystem& Of(Device& device);
  static NetworkSystem& Current();

  // Shared by every connect of the device and read when a connect is made.
  ConnectionSettings& Settings() { return settings; }
  RoomClient& Client() { return client; }
  const RoomClient& Client() const { return client; }

  // Once on, scene sync stays on for the run.
  void EnableAutomaticSceneSync() { automaticSceneSync = true; }
  bool AutomaticSceneSync() const { return automaticSceneSync; }
  // The master in a room publishes the scene and every member with sync on follows;
  // anyone else gets a plain local load.
  void LoadSceneForRoom(const std::string& scene);
  // Whether incoming room messages are held for a synced load.
  bool HoldingForSceneLoad() const { return holdingForLoad; }

  // Networked creation, in a room only: the local copy at once, its views' ids and owner set
  // before its creation callbacks; copies appear on the others at the given pose. None (with
  // an error line) outside a room or for an unknown template.
  SceneObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                           uint8_t group = 0, Value data = {});
  // Destroys the object here and on the others; allowed to its owner and to the master. A
  // plain local destroy outside a room.
  bool Destroy(SceneObject& object);

  NetworkView* FindView(int32_t viewId) const;

  // Recording of the remote calls sent, for tests and tools; off by default.
  void SetRecordingOutgoingCalls(bool on) { recording = on; }
  const std::vector<OutgoingCall>& OutgoingCalls() const { return outgoing; }
  void ClearOutgoingCalls() { outgoing.clear(); }

  void Pump(Device& device) override;
  void Send(Device& device) override;
  void AfterSceneLoad(Device& device) override;
  void Shutdown(Device& device) override;

 private:
  friend class NetworkView;

  struct WaitingCall {
    std::weak_ptr<Component> view;
    msg::RemoteCall call;
  };

  void Register(NetworkView& view);
  void Unregister(NetworkView& view);
  bool SendCall(NetworkView& view, const std::string& method, RemoteTarget target, ValueArray arguments);
  // Runs a call on the view's object; false when nothing could run it.
  bool Dispatch(NetworkView& view, const std::string& method, const ValueArray& arguments, int32_t sender,
                double serverTime);
  void BeginSyncedLoad(const std::string& scene);
  void ReleaseHeld();
  void WriteStreams();
  void ReleaseWaitingCalls();
  void DestroyNetworkCreated();
  template <class F>
  void Forward(F&& report);

  // RoomClientListener: our part first, then the game's targets.
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnLobbyJoined() override;
  void OnLobbyLeft() override;
  void OnRoomList(const std::vector<RoomListEntry>& rooms) override;
  void OnRoomCreated() override;
  void OnCreateFailed(FailureCode code, const std::string& message) override;
  void OnRoomJoined() override;
  void OnJoinFailed(FailureCode code, const std::string& message) override;
  void OnRandomJoinFailed(FailureCode code, const std::string& message) override;
  void OnRoomLeft() override;
  void OnPlayerJoined(const PlayerInfo& player) override;
  void OnPlayerLeft(const PlayerInfo& player) override;
  void OnMasterChanged(const PlayerInfo& master) override;
  void OnRoomPropertiesChanged(const ValueMap& changes) override;
  void OnPlayerPropertiesChanged(const PlayerInfo& player, const ValueMap& changes) override;

  // RoomMessageSink.
  void OnCreateObject(const msg::CreateObject& creation) override;
  void OnDestroyObject(const msg::DestroyObject& destroy) override;
  void OnRemoteCall(const msg::RemoteCall& call) override;
  void OnStream(const msg::Stream& stream) override;
  void OnSceneLoad(const msg::LoadScene& load) override;

  // RoomEventListener.
  void OnEvent(uint8_t code, const Value& content, int32_t senderActor) override;

  Device& device;
  std::unique_ptr<Transport> ownedTransport;
  Transport& transport;
  ConnectionSettings settings;
  RoomClient client;
  // The scene load a creation is stamped with when the device's scene is none of the room's.
  static constexpr uint32_t NotTheRoomsScene = UINT32_MAX;

  bool automaticSceneSync = false;
  bool holdingForLoad = false;
  // The room's scene load that made the device's active scene, and the one being loaded.
  uint32_t activeSceneLoad = 0;
  uint32_t loadingSceneLoad = 0;
  // Creations seen now get their first frame in this frame (pump) or the next (after a load).
  bool beforeFirstFrames = true;
  double nextSendTime = 0;
  std::map<int32_t, std::weak_ptr<Component>> views;
  std::vector<std::weak_ptr<SceneObject>> networkCreated;
  std::deque<WaitingCall> waitingCalls;
  bool recording = false;
  std::vector<OutgoingCall> outgoing;
};

}  // namespace redline
