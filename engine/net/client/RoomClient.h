#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/client/ClientState.h"
#include "net/client/ConnectionSettings.h"
#include "net/client/CurrentRoom.h"
#include "net/client/LobbyRooms.h"
#include "net/client/NetworkClock.h"
#include "net/client/RoomClientListener.h"
#include "net/client/RoomEventListener.h"
#include "net/client/RoomMessageSink.h"
#include "net/protocol/Messages.h"
#include "net/transport/Transport.h"

namespace redline {

// One device's low-level session with the room server: connection, lobby, matchmaking, the
// current room, properties, events, the network clock, and the room's object traffic handed to
// a RoomMessageSink. Every operation returns whether it was accepted; a refused one logs a
// warning and reports nothing. Nothing is reported inside an operation: reports, events and
// room traffic are delivered only from Pump, which the owner calls once per frame with its
// real time in seconds.
class RoomClient {
 public:
  using WarningSink = std::function<void(std::string_view)>;

  RoomClient(Transport& transport, const ConnectionSettings& settings);

  void Pump(double now);

  // Accepted in Initial and Disconnected, and in Disconnecting: then the connect waits until
  // the disconnect is finished and reported.
  bool Connect();
  // A disconnect asked for while a connect waits for an earlier disconnect cancels that
  // connect: the last wish wins.
  bool Disconnect(DisconnectCause cause = DisconnectCause::ClientDisconnect);
  bool JoinLobby();
  bool LeaveLobby();
  // An empty name lets the server choose one.
  bool CreateRoom(const std::string& name, const RoomSettings& options);
  bool JoinRoom(const std::string& name);
  bool JoinOrCreateRoom(const std::string& name, const RoomSettings& options);
  bool JoinRandomRoom(const ValueMap& filter, uint8_t expectedMaxPlayers = 0);
  bool LeaveRoom();

  // Custom properties by any member; open and visible only by the master.
  bool SetRoomProperties(const ValueMap& properties);
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);
  // Merged into the local player's properties at once, then shared with the room. Kept for
  // the next join while outside a room.
  bool SetPlayerProperties(const ValueMap& properties);
  bool SetNickname(const std::string& nickname);
  bool SendEvent(uint8_t code, const Value& content, EventReceivers receivers, bool reliable);

  // The object traffic of the room, for the layer above (in a room only). A creation carries
  // the scene load it was made in, which the caller sets.
  // Created view ids for the local actor: actor * 1000 + 1, + 2, ...; 0 when none is left.
  int32_t AllocateViewId();
  bool SendCreateObject(msg::CreateObject creation);
  bool SendDestroyObject(int32_t viewId);
  bool SendRemoteCall(int32_t viewId, const std::string& method, RemoteTarget target, ValueArray arguments);
  bool SendStream(int32_t viewId, ValueArray values);
  bool PublishScene(const std::string& scene);

  // While held, incoming object traffic and events are queued; releasing delivers them in order.
  void HoldRoomMessages();
  void ReleaseRoomMessages();

  void AddListener(RoomClientListener* listener);
  void RemoveListener(RoomClientListener* listener);
  void AddEventListener(RoomEventListener* listener);
  void RemoveEventListener(RoomEventListener* listener);
  void SetMessageSink(RoomMessageSink* sink) { messageSink = sink; }
  void SetWarningSink(WarningSink sink) { warn = std::move(sink); }

  ClientState State() const { return state; }
  bool IsConnected() const { return redline::IsConnected(state); }
  bool IsConnectedAndReady() const { return redline::IsConnectedAndReady(state); }
  bool InRoom() const { return state == ClientState::InRoom; }
  bool IsMaster() const;
  const CurrentRoom* Room() const { return room ? &*room : nullptr; }
  // The local player: actor 0 outside a room.
  const PlayerInfo& LocalPlayer() const { return localPlayer; }
  // The region of the current connection, as the server reported it.
  const std::string& Region() const { return region; }
  // Seconds since the server started, estimated; 0 while not connected to it.
  double NetworkTime();
  DisconnectCause LastDisconnectCause() const { return lastCause; }
  // The transport link of the current connection, for tools that shape it (test delays).
  std::optional<LinkId> CurrentLink() const { return link; }

 private:
  // A queued report, or a step that must wait until the reports before it are out.
  using Action = std::function<void()>;
  using Report = std::function<void(RoomClientListener&)>;

  void HandleEvent(TransportEvent& event);
  void Handle(Message& message);
  void HandleRoomTraffic(Message message);
  void DeliverRoomTraffic(const Message& message);
  void LinkLost(bool timedOut);
  void Finish(DisconnectCause cause);
  void LeaveRoomLocally();
  void Queue(Report report);
  void QueueAction(Action action) { queued.push_back(std::move(action)); }
  void DeliverQueued();
  bool Refuse(std::string_view operation);
  bool Send(const Message& message, Channel channel = Channel::Reliable);
  bool BeginJoin(const Message& request, std::string_view operation);
  void SendPing();
  // The operation whose answer the client waits for, timed from now.
  void AwaitAnswer(std::string_view operation);
  // Drops the link when the awaited answer is overdue.
  void CheckAnswerOverdue();

  Transport& transport;
  const ConnectionSettings& settings;
  ClientState state = ClientState::Initial;
  std::optional<LinkId> link;
  bool welcomed = false;
  // A Connect waiting for the disconnect under way, then queued behind its report.
  bool reconnectAfterDisconnect = false;
  std::string awaiting;  // the operation waiting for its answer, empty when none
  double awaitingSince = 0;
  std::optional<DisconnectCause> pendingFailure;
  DisconnectCause requestedCause = DisconnectCause::ClientDisconnect;
  DisconnectCause serverCause = DisconnectCause::None;
  DisconnectCause lastCause = DisconnectCause::None;
  std::string region;
  ClientState stateBeforeJoin = ClientState::OnMaster;
  std::optional<CurrentRoom> room;
  LobbyRooms lobbyRooms;
  PlayerInfo localPlayer;
  int32_t nextViewNumber = 1;
  uint32_t streamSequence = 0;

  double now = 0;
  double lastHeard = 0;
  double helloSentAt = 0;
  double nextPing = 0;
  int pingsSent = 0;
  NetworkClock clock;

  bool holding = false;
  std::deque<Message> held;
  std::deque<Action> queued;
  std::vector<RoomClientListener*> listeners;
  std::vector<RoomEventListener*> eventListeners;
  RoomMessageSink* messageSink = nullptr;
  WarningSink warn;
};

}  // namespace redline
