/*
 * Runs the session as a state machine driven by Pump: transport events are decoded, change the
 * state and the room copy, and queue reports for the listeners. Connection, lobby and room
 * operations check the state, update it and send a message; their outcome is reported from a later
 * delivery of the queue. Reports and steps such as a scene load share that one queue, so they run
 * in the order they were queued. Every end of a connection goes through Finish, which resets the
 * session and queues the final reports.
 */
#include "net/client/RoomClient.h"

#include <algorithm>
#include <memory>

#include "net/protocol/MessageCodec.h"

namespace redline {
namespace {

// The width of the block of view ids an actor owns; ids of two actors cannot meet while each stays
// inside its block.
constexpr int32_t ViewsPerActor = 1000;
// A few quick clock samples right after connecting, then one a second.
constexpr int QuickPings = 5;
constexpr double QuickPingInterval = 0.2;
constexpr double PingInterval = 1.0;

// Tells whether a refusal belongs to one of the four requests sent through BeginJoin.
bool IsJoin(MessageKind kind) {
  return kind == MessageKind::CreateRoom || kind == MessageKind::JoinRoom || kind == MessageKind::JoinOrCreateRoom ||
         kind == MessageKind::JoinRandomRoom;
}

}  // namespace

// Both arguments are kept as references, so they must outlive the client.
RoomClient::RoomClient(Transport& transport, const ConnectionSettings& settings)
    : transport(transport), settings(settings) {}

// ---- pumping ----

void RoomClient::Pump(double time) {
  // A time that steps back is ignored, so no interval measured against now shrinks.
  now = std::max(now, time);
  // Connect and Disconnect leave a failure here when there is no link, so that it is finished
  // inside Pump and not inside the operation.
  if (pendingFailure) {
    DisconnectCause cause = *pendingFailure;
    pendingFailure.reset();
    Finish(cause);
  }
  DeliverQueued();
  while (auto event = transport.Poll()) {
    HandleEvent(*event);
    // Delivering after each event lets listeners see the state that event left, before the next
    // event changes it.
    DeliverQueued();
  }
  // Welcome sets nextPing to the current time, so the first ping leaves in the same Pump.
  if (link && welcomed && now >= nextPing) SendPing();
  CheckAnswerOverdue();
  if (link && now - lastHeard > settings.timeout) {
    // The transport still holds the link, but the server has gone quiet.
    LinkId silent = *link;
    // With the link forgotten, HandleEvent ignores whatever the transport still reports about it.
    link.reset();
    transport.Close(silent);
    // A disconnect the client asked for keeps its own cause, even if the transport did not confirm
    // the close in time.
    if (state == ClientState::Disconnecting) {
      Finish(requestedCause);
    } else {
      Finish(welcomed ? DisconnectCause::ServerTimeout : DisconnectCause::ConnectFailed);
    }
  }
  // Reports queued by the checks above go out in this Pump, and before the flush, so that messages
  // their listeners send come ahead of it.
  DeliverQueued();
  transport.Flush();
}

void RoomClient::AwaitAnswer(std::string_view operation) {
  awaiting = operation;
  // This is the time of the latest Pump, as now changes only there.
  awaitingSince = now;
}

void RoomClient::CheckAnswerOverdue() {
  // The state alone tells whether an answer is still due, so the handlers of the answers need not
  // clear the wait.
  bool waits = state == ClientState::JoiningLobby || state == ClientState::Joining || state == ClientState::Leaving;
  if (!waits) awaiting.clear();
  // With an operationTimeout of 10, a request made at 5 is overdue once now has passed 15.
  if (awaiting.empty() || !link || now - awaitingSince <= settings.operationTimeout) return;
  if (warn) warn("RoomClient: no answer to " + awaiting + " from the server; dropping the connection");
  awaiting.clear();
  LinkId stuck = *link;
  link.reset();
  transport.Close(stuck);
  // A requested disconnect cannot get here, because Disconnecting is not one of the waiting
  // states; the cause is therefore fixed.
  Finish(DisconnectCause::ServerTimeout);
}

void RoomClient::HandleEvent(TransportEvent& event) {
  // Events of a link that was given up, or of one before a reconnect, must not touch the current
  // session.
  if (!link || event.link != *link) return;
  switch (event.type) {
    case TransportEvent::Type::Connected:
      lastHeard = now;
      // Remembered as the send time of the first clock sample, which the welcome completes.
      helloSentAt = now;
      Send(msg::Hello{settings.application, settings.version,
                      settings.fixedRegion.empty() ? "auto" : settings.fixedRegion, localPlayer.nickname});
      return;
    case TransportEvent::Type::Disconnected:
      LinkLost(event.timedOut);
      return;
    case TransportEvent::Type::Received: {
      // Set before decoding, so even a malformed packet counts as a sign that the server is alive.
      lastHeard = now;
      std::optional<Message> message = MessageCodec::Decode(event.data);
      if (!message) {
        if (warn) warn("RoomClient: dropped a malformed packet from the server");
        return;
      }
      Handle(*message);
      return;
    }
  }
}

// Works in two stages. The first switch takes messages that are valid in different states, each
// with its own state test, so a late answer is dropped. What it does not know falls through to the
// second switch, which needs a room.
void RoomClient::Handle(Message& message) {
  switch (KindOf(message)) {
    case MessageKind::Welcome: {
      if (state != ClientState::Connecting) return;
      auto& welcome = std::get<msg::Welcome>(message);
      welcomed = true;
      region = welcome.region;
      state = ClientState::OnMaster;
      // The hello and its welcome form the first round trip, so the clock has a sample before any
      // ping is answered.
      clock.AddSample(helloSentAt, welcome.serverTime, now);
      nextPing = now;
      pingsSent = 0;
      Queue([](RoomClientListener& l) { l.OnMasterReady(); });
      return;
    }
    case MessageKind::Pong: {
      auto& pong = std::get<msg::Pong>(message);
      // A pong stamped later than now would give a negative round trip.
      if (welcomed && pong.clientTime <= now) clock.AddSample(pong.clientTime, pong.serverTime, now);
      return;
    }
    case MessageKind::Disconnect:
      // Only noted here; LinkLost prefers it over its own guess when the link goes down.
      serverCause = std::get<msg::Disconnect>(message).cause;
      return;
    case MessageKind::LobbyJoined:
      if (state != ClientState::JoiningLobby) return;
      state = ClientState::InLobby;
      Queue([](RoomClientListener& l) { l.OnLobbyJoined(); });
      return;
    case MessageKind::LobbyLeft:
      if (state != ClientState::InLobby) return;
      state = ClientState::OnMaster;
      Queue([](RoomClientListener& l) { l.OnLobbyLeft(); });
      return;
    case MessageKind::RoomList: {
      if (state != ClientState::InLobby) return;
      // The list comes in pages; it is reported once an update is complete.
      if (!lobbyRooms.Apply(std::move(std::get<msg::RoomList>(message)))) return;
      // The list is built now and shared by pointer, so copies of the report do not copy the
      // rooms.
      auto rooms = std::make_shared<std::vector<RoomListEntry>>(lobbyRooms.List());
      Queue([rooms](RoomClientListener& l) { l.OnRoomList(*rooms); });
      return;
    }
    case MessageKind::RoomJoined: {
      if (state != ClientState::Joining) return;
      auto& joined = std::get<msg::RoomJoined>(message);
      room.emplace(std::move(joined.room));
      // The server's record replaces the local one, properties included. The actor number is set
      // separately, so it is right even when the player list lacks the local actor.
      if (const PlayerInfo* self = room->FindPlayer(room->LocalActor())) localPlayer = *self;
      localPlayer.actor = room->LocalActor();
      // View ids are built on the actor number given for this room, so their count starts over
      // with it.
      nextViewNumber = 1;
      state = ClientState::InRoom;
      // A creator hears two reports, the creation first and then the join.
      if (joined.created) Queue([](RoomClientListener& l) { l.OnRoomCreated(); });
      Queue([](RoomClientListener& l) { l.OnRoomJoined(); });
      return;
    }
    case MessageKind::OperationFailed: {
      auto failed = std::get<msg::OperationFailed>(message);
      if (IsJoin(failed.operation) && state == ClientState::Joining) {
        // A join refused from the lobby puts the client back in the lobby, one refused from
        // OnMaster back there.
        state = stateBeforeJoin;
        if (failed.operation == MessageKind::CreateRoom) {
          Queue([failed](RoomClientListener& l) { l.OnCreateFailed(failed.code, failed.message); });
        } else if (failed.operation == MessageKind::JoinRandomRoom) {
          Queue([failed](RoomClientListener& l) { l.OnRandomJoinFailed(failed.code, failed.message); });
        } else {
          // JoinRoom and JoinOrCreateRoom share this report.
          Queue([failed](RoomClientListener& l) { l.OnJoinFailed(failed.code, failed.message); });
        }
        return;
      }
      // A refused lobby join has no report of its own; only the warning below tells of it.
      if (failed.operation == MessageKind::JoinLobby && state == ClientState::JoiningLobby) {
        state = ClientState::OnMaster;
      }
      if (failed.operation == MessageKind::LeaveRoom && state == ClientState::Leaving) {
        // The server holds us in no room: the leave is done.
        LeaveRoomLocally();
        state = ClientState::OnMaster;
        Queue([](RoomClientListener& l) { l.OnRoomLeft(); });
        Queue([](RoomClientListener& l) { l.OnMasterReady(); });
      }
      if (warn) warn("RoomClient: the server refused an operation: " + failed.message);
      return;
    }
    case MessageKind::RoomLeft:
      if (state != ClientState::Leaving) return;
      // The room is gone before the reports run, so Room() is already null when a listener hears
      // OnRoomLeft.
      LeaveRoomLocally();
      state = ClientState::OnMaster;
      Queue([](RoomClientListener& l) { l.OnRoomLeft(); });
      Queue([](RoomClientListener& l) { l.OnMasterReady(); });
      return;
    default:
      break;
  }

  // Everything below belongs to the room, and is dropped once the client has begun to leave.
  if (state != ClientState::InRoom) return;
  switch (KindOf(message)) {
    case MessageKind::PlayerJoined: {
      PlayerInfo player = std::get<msg::PlayerJoined>(message).player;
      room->AddPlayer(player);
      // The report holds its own copy, because it runs after the message has been destroyed.
      Queue([player](RoomClientListener& l) { l.OnPlayerJoined(player); });
      return;
    }
    case MessageKind::PlayerLeft: {
      auto left = std::get<msg::PlayerLeft>(message);
      // The removed record is kept for the report, as the player can no longer be looked up by
      // then.
      PlayerInfo gone = room->RemovePlayer(left.actor);
      // Compared before SetMaster overwrites the old value: if master 1 leaves and the message
      // names 2, the master has switched.
      bool switched = left.masterActor != room->MasterActor();
      // The master and the count are up to date before anyone hears of the leave.
      room->SetMaster(left.masterActor);
      Queue([gone](RoomClientListener& l) { l.OnPlayerLeft(gone); });
      if (switched) {
        const PlayerInfo* master = room->FindPlayer(left.masterActor);
        // A new master missing from the player list is still reported, with the actor number
        // alone.
        PlayerInfo next = master ? *master : PlayerInfo{left.masterActor, {}, {}};
        Queue([next](RoomClientListener& l) { l.OnMasterChanged(next); });
      }
      return;
    }
    case MessageKind::RoomProperties: {
      auto change = std::get<msg::RoomProperties>(message);
      room->MergeProperties(change.properties);
      // The two flags are optional: an absent one leaves the room's value as it is.
      if (change.open) room->SetOpen(*change.open);
      if (change.visible) room->SetVisible(*change.visible);
      Queue([change](RoomClientListener& l) { l.OnRoomPropertiesChanged(change.properties); });
      return;
    }
    case MessageKind::PlayerProperties: {
      auto change = std::get<msg::PlayerProperties>(message);
      PlayerInfo* player = room->FindPlayer(change.actor);
      // A change for an actor not in the room is dropped without a report.
      if (player == nullptr) return;
      CurrentRoom::Merge(player->properties, change.properties);
      PlayerInfo copy = *player;
      Queue([copy, change](RoomClientListener& l) { l.OnPlayerPropertiesChanged(copy, change.properties); });
      return;
    }
    case MessageKind::Nickname: {
      auto change = std::get<msg::Nickname>(message);
      // A new nickname is stored without a report; listeners find it in the player's record.
      if (PlayerInfo* player = room->FindPlayer(change.actor)) player->nickname = change.nickname;
      return;
    }
    case MessageKind::LoadScene: {
      // The published scene is a room property: its report goes out before the load begins,
      // so a listener sees the change while the old scene still stands.
      const auto& load = std::get<msg::LoadScene>(message);
      const std::string& scene = load.scene;
      room->SetScene(scene, load.loadCounter);
      ValueMap changed{{std::string(CurrentRoom::SceneProperty), Value(scene)}};
      Queue([changed](RoomClientListener& l) { l.OnRoomPropertiesChanged(changed); });
      // The scene name above is a reference into the message, so the message may be moved only
      // after the last use of that name.
      QueueAction([this, load = std::move(message)] {
        // A listener of the report may have begun to leave.
        if (state == ClientState::InRoom) HandleRoomTraffic(load);
      });
      return;
    }
    case MessageKind::CreateObject:
    case MessageKind::DestroyObject:
    case MessageKind::RemoteCall:
    case MessageKind::Stream:
    case MessageKind::Event:
      HandleRoomTraffic(std::move(message));
      return;
    default:
      return;
  }
}

void RoomClient::HandleRoomTraffic(Message message) {
  if (holding) {
    held.push_back(std::move(message));
  } else {
    DeliverRoomTraffic(message);
  }
}

// Events go to the event listeners, all other traffic to the sink.
void RoomClient::DeliverRoomTraffic(const Message& message) {
  if (const auto* event = std::get_if<msg::Event>(&message)) {
    // The loop walks a copy, so a listener may add or remove listeners while it runs. One removed
    // on the way is skipped, one added hears from the next event on.
    std::vector<RoomEventListener*> snapshot = eventListeners;
    for (RoomEventListener* listener : snapshot) {
      if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end()) continue;
      listener->OnEvent(event->code, event->content, event->sender);
    }
    return;
  }
  // Object traffic that arrives while no sink is set is dropped, not kept for a later one.
  if (messageSink == nullptr) return;
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, msg::CreateObject>) messageSink->OnCreateObject(m);
        if constexpr (std::is_same_v<T, msg::DestroyObject>) messageSink->OnDestroyObject(m);
        if constexpr (std::is_same_v<T, msg::RemoteCall>) messageSink->OnRemoteCall(m);
        if constexpr (std::is_same_v<T, msg::Stream>) messageSink->OnStream(m);
        if constexpr (std::is_same_v<T, msg::LoadScene>) messageSink->OnSceneLoad(m);
      },
      message);
}

// Holds back only what passes through HandleRoomTraffic; reports about players and properties
// still go out.
void RoomClient::HoldRoomMessages() { holding = true; }

void RoomClient::ReleaseRoomMessages() {
  holding = false;
  // A handler may hold again (a load that starts another load); the rest waits for that one.
  while (!holding && !held.empty()) {
    // Taken off the queue before delivery, so a handler that itself releases does not deliver the
    // same message again.
    Message next = std::move(held.front());
    held.pop_front();
    DeliverRoomTraffic(next);
  }
}

void RoomClient::LinkLost(bool timedOut) {
  link.reset();
  if (state == ClientState::Disconnecting) {
    Finish(requestedCause);
    return;
  }
  // A cause the server announced wins. Without one, a timeout is ConnectFailed before the welcome
  // and ServerTimeout after it, and a plain close is ServerDisconnect in both cases.
  DisconnectCause cause = serverCause;
  if (cause == DisconnectCause::None) {
    if (!welcomed) {
      cause = timedOut ? DisconnectCause::ConnectFailed : DisconnectCause::ServerDisconnect;
    } else {
      cause = timedOut ? DisconnectCause::ServerTimeout : DisconnectCause::ServerDisconnect;
    }
  }
  Finish(cause);
}

// Expects the link to be given up already, since it neither closes nor clears it.
void RoomClient::Finish(DisconnectCause cause) {
  if (room) {
    // Losing the link inside a room is also leaving it, and is reported first.
    LeaveRoomLocally();
    Queue([](RoomClientListener& l) { l.OnRoomLeft(); });
  }
  // Set before the queued reports run, so a listener of OnDisconnected may call Connect.
  state = ClientState::Disconnected;
  welcomed = false;
  region.clear();
  clock.Reset();
  lastCause = cause;
  Queue([cause](RoomClientListener& l) { l.OnDisconnected(cause); });
  if (reconnectAfterDisconnect) {
    // Stays set until the queued connect runs, so a disconnect asked for meanwhile can cancel it.
    QueueAction([this] {
      if (!reconnectAfterDisconnect) return;
      reconnectAfterDisconnect = false;
      Connect();
    });
  }
}

void RoomClient::LeaveRoomLocally() {
  room.reset();
  // Held messages belong to the room just left, and a hold left on would block the traffic of the
  // next one.
  held.clear();
  holding = false;
  localPlayer.actor = 0;
  // Player properties belong to the membership.
  localPlayer.properties.clear();
}

void RoomClient::Queue(Report report) {
  queued.push_back([this, report = std::move(report)] {
    // The listeners are read when the report runs, not when it is queued, so one added in between
    // still hears it.
    std::vector<RoomClientListener*> snapshot = listeners;
    for (RoomClientListener* listener : snapshot) {
      // One removed by an earlier listener of this report hears nothing more.
      if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
      report(*listener);
    }
  });
}

void RoomClient::DeliverQueued() {
  while (!queued.empty()) {
    // Removed before it runs, because it may queue more. Those actions run in this same call,
    // after the ones already waiting.
    Action next = std::move(queued.front());
    queued.pop_front();
    next();
  }
}

// ---- operations ----

bool RoomClient::Refuse(std::string_view operation) {
  if (warn) {
    warn("RoomClient: " + std::string(operation) + " refused in state " + std::string(ToString(state)));
  }
  // The result is always false, so an operation can refuse and return in one statement.
  return false;
}

bool RoomClient::Send(const Message& message, Channel channel) {
  if (!link) return false;
  return transport.Send(*link, channel, MessageCodec::Encode(message));
}

bool RoomClient::Connect() {
  if (state == ClientState::Disconnecting) {
    // Finish queues the real connect behind the report of the disconnect.
    reconnectAfterDisconnect = true;
    return true;
  }
  if (state != ClientState::Initial && state != ClientState::Disconnected) return Refuse("Connect");
  state = ClientState::Connecting;
  welcomed = false;
  serverCause = DisconnectCause::None;
  // Silence is counted from the attempt on, so the timeout in Pump also ends a connection that
  // never comes up.
  lastHeard = now;
  link = transport.Connect(settings.host, settings.port);
  // The attempt still counts as accepted; the next Pump reports the failure as a disconnect.
  if (!link) pendingFailure = DisconnectCause::AddressInvalid;
  return true;
}

bool RoomClient::Disconnect(DisconnectCause cause) {
  // The earlier disconnect is under way or done, so only the waiting connect is dropped and the
  // cause replaced.
  if (reconnectAfterDisconnect) {
    reconnectAfterDisconnect = false;
    requestedCause = cause;
    return true;
  }
  if (!IsConnected() || state == ClientState::Disconnecting) return Refuse("Disconnect");
  requestedCause = cause;
  reconnectAfterDisconnect = false;
  state = ClientState::Disconnecting;
  // This happens when Connect got no link and Pump has not yet finished that failure; the
  // requested cause takes its place.
  if (!link) {
    pendingFailure = cause;
    return true;
  }
  if (welcomed) Send(msg::Disconnect{cause});
  // The link stays set, so that the transport's Disconnected event is still accepted and ends the
  // session through LinkLost.
  transport.Close(*link);
  return true;
}

bool RoomClient::JoinLobby() {
  // Joining again from inside the lobby is allowed; room list pages are then ignored until the
  // answer arrives.
  if (state != ClientState::OnMaster && state != ClientState::InLobby) return Refuse("JoinLobby");
  state = ClientState::JoiningLobby;
  AwaitAnswer("JoinLobby");
  return Send(msg::JoinLobby{});
}

bool RoomClient::LeaveLobby() {
  if (state != ClientState::InLobby) return Refuse("LeaveLobby");
  // The state stays InLobby until LobbyLeft arrives, and no answer timer is started.
  return Send(msg::LeaveLobby{});
}

bool RoomClient::BeginJoin(const Message& request, std::string_view operation) {
  if (state != ClientState::OnMaster && state != ClientState::InLobby) return Refuse(operation);
  // Must be saved before the state changes, as a refusal returns to it.
  stateBeforeJoin = state;
  state = ClientState::Joining;
  AwaitAnswer(operation);
  return Send(request);
}

bool RoomClient::CreateRoom(const std::string& name, const RoomSettings& options) {
  // Like the other join requests, this carries the local player's properties, including those set
  // outside a room.
  return BeginJoin(msg::CreateRoom{name, options, localPlayer.properties}, "CreateRoom");
}

bool RoomClient::JoinRoom(const std::string& name) {
  return BeginJoin(msg::JoinRoom{name, localPlayer.properties}, "JoinRoom");
}

bool RoomClient::JoinOrCreateRoom(const std::string& name, const RoomSettings& options) {
  return BeginJoin(msg::JoinOrCreateRoom{name, options, localPlayer.properties}, "JoinOrCreateRoom");
}

bool RoomClient::JoinRandomRoom(const ValueMap& filter, uint8_t expectedMaxPlayers) {
  return BeginJoin(msg::JoinRandomRoom{filter, expectedMaxPlayers, localPlayer.properties},
                   "JoinRandomRoom");
}

bool RoomClient::LeaveRoom() {
  if (state != ClientState::InRoom) return Refuse("LeaveRoom");
  // From here Handle drops the room's messages, though the room copy itself stays until the leave
  // is answered.
  state = ClientState::Leaving;
  AwaitAnswer("LeaveRoom");
  return Send(msg::LeaveRoom{});
}

bool RoomClient::SetRoomProperties(const ValueMap& properties) {
  if (state != ClientState::InRoom) return Refuse("SetRoomProperties");
  // The own copy changes at once, without waiting for the server and without queuing a report.
  room->MergeProperties(properties);
  return Send(msg::RoomProperties{0, properties, std::nullopt, std::nullopt});
}

bool RoomClient::SetRoomOpen(bool open) {
  // IsMaster is true only inside a room, so the room may be used without another test.
  if (!IsMaster()) return Refuse("SetRoomOpen");
  room->SetOpen(open);
  return Send(msg::RoomProperties{0, {}, open, std::nullopt});
}

bool RoomClient::SetRoomVisible(bool visible) {
  if (!IsMaster()) return Refuse("SetRoomVisible");
  room->SetVisible(visible);
  return Send(msg::RoomProperties{0, {}, std::nullopt, visible});
}

bool RoomClient::SetPlayerProperties(const ValueMap& properties) {
  CurrentRoom::Merge(localPlayer.properties, properties);
  // Outside a room the merge above is all there is to do; the next join request sends the result.
  if (state != ClientState::InRoom) return true;
  // The player list holds a separate record of the local player, which has to change along with
  // localPlayer.
  if (PlayerInfo* self = room->FindPlayer(room->LocalActor())) CurrentRoom::Merge(self->properties, properties);
  return Send(msg::PlayerProperties{room->LocalActor(), properties});
}

bool RoomClient::SetNickname(const std::string& nickname) {
  localPlayer.nickname = nickname;
  // Tests the room and not the state, so the record also follows while a leave is waiting for its
  // answer.
  if (room) {
    if (PlayerInfo* self = room->FindPlayer(room->LocalActor())) self->nickname = nickname;
  }
  if (welcomed) Send(msg::Nickname{0, nickname});
  return true;
}

bool RoomClient::SendEvent(uint8_t code, const Value& content, EventReceivers receivers, bool reliable) {
  // The highest event code accepted is 199.
  if (state != ClientState::InRoom || code >= 200) return Refuse("SendEvent");
  return Send(msg::Event{0, code, content, receivers, reliable},
              reliable ? Channel::Reliable : Channel::Unreliable);
}

int32_t RoomClient::AllocateViewId() {
  // Actor 3 gets 3001 up to 3999 and then 0. Numbers are not given back when an object is
  // destroyed.
  if (state != ClientState::InRoom || nextViewNumber >= ViewsPerActor) return 0;
  return room->LocalActor() * ViewsPerActor + nextViewNumber++;
}

bool RoomClient::SendCreateObject(msg::CreateObject creation) {
  if (state != ClientState::InRoom) return Refuse("CreateObject");
  // Overwrites whatever owner the caller filled in.
  creation.owner = room->LocalActor();
  return Send(creation);
}

bool RoomClient::SendDestroyObject(int32_t viewId) {
  if (state != ClientState::InRoom) return Refuse("DestroyObject");
  return Send(msg::DestroyObject{0, viewId});
}

bool RoomClient::SendRemoteCall(int32_t viewId, const std::string& method, RemoteTarget target,
                                ValueArray arguments) {
  if (state != ClientState::InRoom) return Refuse("RemoteCall");
  return Send(msg::RemoteCall{0, viewId, method, target, std::move(arguments), 0});
}

bool RoomClient::SendStream(int32_t viewId, ValueArray values) {
  // Unlike the other senders, this one declines without a warning.
  if (state != ClientState::InRoom) return false;
  // The first stream message is number 1, and the count runs on from room to room.
  return Send(msg::Stream{0, viewId, ++streamSequence, std::move(values)}, Channel::Unreliable);
}

bool RoomClient::PublishScene(const std::string& scene) {
  if (!IsMaster()) return Refuse("PublishScene");
  // Only the master loads for the room, and the server numbers the loads one by one.
  room->SetScene(scene, room->SceneLoad() + 1);
  return Send(msg::LoadScene{0, scene, 0});
}

void RoomClient::SendPing() {
  // The pong brings this time back as clientTime, which gives the send time of the sample.
  Send(msg::Ping{now}, Channel::Unreliable);
  ++pingsSent;
  // Pings 1 to 4 are each followed by the short interval, the fifth and later ones by the long
  // one.
  nextPing = now + (pingsSent < QuickPings ? QuickPingInterval : PingInterval);
}

// ---- reading ----

bool RoomClient::IsMaster() const {
  return state == ClientState::InRoom && room && room->MasterActor() == room->LocalActor();
}

double RoomClient::NetworkTime() {
  // Without this test, the time between losing the connection and the next welcome would be read
  // from a clock that has been reset.
  if (!welcomed || !IsConnected()) return 0;
  return clock.Time(now);
}

void RoomClient::AddListener(RoomClientListener* listener) {
  // Adding a listener twice has no further effect. The pointer is not owned, so it must be removed
  // before the listener is destroyed.
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

// May be called from within a report, because delivery walks a copy and checks this list before
// each call.
void RoomClient::RemoveListener(RoomClientListener* listener) { std::erase(listeners, listener); }

void RoomClient::AddEventListener(RoomEventListener* listener) {
  if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end()) {
    eventListeners.push_back(listener);
  }
}

void RoomClient::RemoveEventListener(RoomEventListener* listener) { std::erase(eventListeners, listener); }

}  // namespace redline
