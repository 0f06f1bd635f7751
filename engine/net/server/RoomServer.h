#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/ClientSession.h"
#include "net/server/RoomNamespace.h"
#include "net/server/ServerCounters.h"
#include "net/server/ServerOptions.h"
#include "net/transport/Transport.h"

namespace redline {

// The room server: namespaces per application version and region, lobbies, rooms, the room
// cache, scene publication, events, properties and the clock, over any Transport. It trusts no
// client: senders and owners are stamped here, the master-only and owner-only rules are
// enforced here, and anything malformed is dropped and counted. Single-threaded: whoever owns
// it calls Pump, an embedding test between steps or the executable in its own loop.
class RoomServer {
 public:
  RoomServer(Transport& transport, ServerOptions options = {});

  // Handles every event the transport has ready, then sends the room lists that changed.
  // now is the server clock: seconds since the server started. Returns the events handled.
  size_t Pump(double now);
  double Now() const { return now; }

  ServerCounters Counters() const;

  // Sends the cause and closes the link.
  void Kick(LinkId link, DisconnectCause cause);
  // Tells every client ServerDisconnect and closes its link.
  void Shutdown();

  // Read access for tests and tools. region is the resolved code ("auto" is not).
  const RoomNamespace* FindNamespace(const std::string& application, const std::string& version,
                                     const std::string& region) const;
  const Room* FindRoom(const std::string& application, const std::string& version, const std::string& region,
                       const std::string& name) const;
  const ClientSession* FindSession(LinkId link) const;

 private:
  void HandleEvent(TransportEvent& event);
  void Accept(const TransportEvent& event);
  // Closes the links that have been up for the Hello timeout without a Hello.
  void ExpireSilentLinks();
  void HandlePacket(ClientSession& session, Channel channel, std::span<const uint8_t> packet);

  // Kinds a client never sends end here.
  template <class T>
  void On(ClientSession& session, T& message);
  void On(ClientSession& session, msg::Hello& message);
  void On(ClientSession& session, msg::Ping& message);
  void On(ClientSession& session, msg::Disconnect& message);
  void On(ClientSession& session, msg::JoinLobby& message);
  void On(ClientSession& session, msg::LeaveLobby& message);
  void On(ClientSession& session, msg::CreateRoom& message);
  void On(ClientSession& session, msg::JoinRoom& message);
  void On(ClientSession& session, msg::JoinOrCreateRoom& message);
  void On(ClientSession& session, msg::JoinRandomRoom& message);
  void On(ClientSession& session, msg::LeaveRoom& message);
  void On(ClientSession& session, msg::RoomProperties& message);
  void On(ClientSession& session, msg::PlayerProperties& message);
  void On(ClientSession& session, msg::Nickname& message);
  void On(ClientSession& session, msg::CreateObject& message);
  void On(ClientSession& session, msg::DestroyObject& message);
  void On(ClientSession& session, msg::RemoteCall& message);
  void On(ClientSession& session, msg::Stream& message);
  void On(ClientSession& session, msg::Event& message);
  void On(ClientSession& session, msg::LoadScene& message);

  // A join is allowed only on the master or in the lobby; answers the refusal itself.
  bool CheckJoin(ClientSession& session, MessageKind kind, const ValueMap& playerProperties);
  // Why a member could not join room now, if it cannot.
  std::optional<FailureCode> JoinRefusal(const Room& room, const ValueMap& playerProperties) const;
  bool ValidOptions(const RoomSettings& options) const;
  // Whether properties, once merged, stay within the bounds of keys, bytes and memory.
  bool PlayerPropertiesFit(const ValueMap& properties) const;
  bool RoomPropertiesFit(const ValueMap& properties, const std::vector<std::string>& lobbyKeys) const;
  // Whether the room cache takes one more entry of this size from the session's actor.
  bool CacheHasRoom(const ClientSession& session, size_t packetBytes) const;
  void Enter(ClientSession& session, Room& room, ValueMap playerProperties, bool created);
  void LeaveCurrentRoom(ClientSession& session);
  void DropSession(LinkId link);
  void Fail(ClientSession& session, MessageKind operation, FailureCode code, std::string text);
  void PublishRoomLists();
  bool OwnsViewRange(const ClientSession& session, int32_t viewId) const;
  bool IsSceneView(int32_t viewId) const { return viewId > 0 && viewId < options.viewsPerActor; }

  void Send(LinkId link, const Message& message, Channel channel = Channel::Reliable);
  // To every member of the room except the actor skip (0 skips nobody).
  void SendToRoom(const Room& room, const Message& message, int32_t skip, Channel channel = Channel::Reliable);
  void SendPacketToRoom(const Room& room, std::span<const uint8_t> packet, int32_t skip, Channel channel);

  Transport& transport;
  ServerOptions options;
  double now = 0;
  ServerCounters counters;
  std::unordered_map<LinkId, ClientSession> sessions;
  std::map<std::string, std::unique_ptr<RoomNamespace>> namespaces;
  std::map<std::string, size_t> namespaceClients;
  std::vector<LinkId> recipients;  // SendToRoom's, kept so relaying a stream allocates no list
  std::deque<std::pair<double, LinkId>> awaitingHello;  // in the order the links came up
  std::unordered_map<std::string, size_t> linksPerAddress;
};

}  // namespace redline
