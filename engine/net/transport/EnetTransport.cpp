/*
 * Wraps one ENet host and translates between its peers and LinkIds. Events from ENet pass through
 * Take, which updates the link tables and queues a TransportEvent on pending; Poll and PollRead
 * hand these out one at a time, in order. A link's number sits both in the peers map and in the
 * ENet peer's data pointer, so each side can find the other. A closed link stays in closing, and
 * in abandoned if it was not connected, until ENet reports its disconnect. No lock is taken here,
 * so calls must not overlap between threads.
 */
#include "net/transport/EnetTransport.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>

namespace redline {
namespace {

constexpr size_t ChannelCount = 2;
// A client's link, and the one a reconnect may find still closing.
constexpr size_t ClientLinks = 2;
// The value a graceful close sends with ENet's disconnect; a timeout arrives with 0.
constexpr enet_uint32 GracefulClose = 1;

}  // namespace

EnetTransport::EnetTransport(ENetHost* host, EnetLimits limits) : host(host), guard(limits) {
  // Set before the host is first serviced, so no peer gets in under ENet's defaults.
  host->maximumPacketSize = limits.maxPacketBytes;
  host->maximumWaitingData = limits.maxWaitingBytes;
  HandshakeGuard::Install(host);
}

EnetTransport::~EnetTransport() {
  // Every peer, not only the reported links: one still in its handshake would otherwise be left
  // to time out.
  for (size_t i = 0; i < host->peerCount; ++i) {
    // Sends the notice at once and discards what is still queued on the peer, so the owner must
    // Flush first if last packets matter.
    if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(&host->peers[i], GracefulClose);
  }
  enet_host_flush(host);
  enet_host_destroy(host);
  // Balances the enet_initialize in Listen or CreateClient; their failure paths do it themselves,
  // as no EnetTransport exists by then.
  enet_deinitialize();
}

std::unique_ptr<EnetTransport> EnetTransport::Listen(const std::string& bindHost, uint16_t port, size_t maxLinks,
                                                     PortUse use, EnetLimits limits) {
  if (enet_initialize() != 0) return nullptr;
  ENetAddress address{};
  address.port = port;
  if (bindHost.empty() || bindHost == "0.0.0.0") {
    address.host = ENET_HOST_ANY;
  } else if (enet_address_set_host(&address, bindHost.c_str()) != 0) {
    enet_deinitialize();
    return nullptr;
  }
  static_assert(MaxLinks == ENET_PROTOCOL_MAXIMUM_PEER_ID);
  // ENet refuses to create a host with more peers than this. A request for 0 becomes 1, and 10000
  // becomes 4095.
  maxLinks = std::min<size_t>(std::max<size_t>(maxLinks, 1), MaxLinks);
  // A shared port must be marked so before the bind, which ENet would do at once: the host is
  // made unbound and bound here.
  ENetHost* host = enet_host_create(use == PortUse::Shared ? nullptr : &address, maxLinks, ChannelCount, 0, 0);
  if (host != nullptr && use == PortUse::Shared) {
    int on = 1;
    // Reading the address back is what lets Port() report the port the OS chose when 0 was asked
    // for.
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        enet_socket_bind(host->socket, &address) != 0 || enet_socket_get_address(host->socket, &host->address) != 0) {
      enet_host_destroy(host);
      host = nullptr;
    }
  }
  if (host == nullptr) {
    enet_deinitialize();
    return nullptr;
  }
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, ServerSocketBuffer);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, ServerSocketBuffer);
  return std::unique_ptr<EnetTransport>(new EnetTransport(host, limits));
}

std::unique_ptr<EnetTransport> EnetTransport::CreateClient(EnetLimits limits) {
  if (enet_initialize() != 0) return nullptr;
  ENetHost* host = enet_host_create(nullptr, ClientLinks, ChannelCount, 0, 0);
  if (host == nullptr) {
    enet_deinitialize();
    return nullptr;
  }
  return std::unique_ptr<EnetTransport>(new EnetTransport(host, limits));
}

uint16_t EnetTransport::Port() const { return host->address.port; }

int EnetTransport::NativeSocket() const { return host->socket; }

// Numbers start at 1, so a peer whose data is still null reads as link 0, meaning not registered.
// They count up rather than follow ENet's slots, so a stale LinkId does not reach the slot's next
// peer.
LinkId EnetTransport::Register(ENetPeer* peer) {
  LinkId link = nextLink++;
  peers[link] = peer;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(link));
  return link;
}

std::optional<LinkId> EnetTransport::Connect(const std::string& hostName, uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) return std::nullopt;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, ChannelCount, 0);
  if (peer == nullptr) return std::nullopt;
  // The handshake has only begun: the owner must wait for the Connected event, and ENet refuses
  // sends until then.
  return Register(peer);
}

ENetPeer* EnetTransport::OpenPeer(LinkId link) const {
  auto found = peers.find(link);
  // A closing link counts as gone although its peer still exists, so nothing is queued behind the
  // close.
  if (found == peers.end() || closing.contains(link)) return nullptr;
  return found->second;
}

bool EnetTransport::Send(LinkId link, Channel channel, std::span<const uint8_t> packet) {
  return SendToEach(std::span<const LinkId>(&link, 1), channel, packet) == 1;
}

size_t EnetTransport::SendToEach(std::span<const LinkId> links, Channel channel, std::span<const uint8_t> packet) {
  // Without a flag, a packet too big for the peer's MTU is still sent by ENet in reliable
  // fragments.
  enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* enetPacket = nullptr;
  size_t sent = 0;
  for (LinkId link : links) {
    ENetPeer* peer = OpenPeer(link);
    if (peer == nullptr) continue;
    // Created at the first open link, so a list of closed links allocates nothing. With three
    // links, one of them closing, two queues share the packet and the result is 2, which counts
    // packets queued, not delivered.
    if (enetPacket == nullptr) {
      enetPacket = enet_packet_create(packet.data(), packet.size(), flags);
      if (enetPacket == nullptr) return sent;
    }
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), enetPacket) == 0) ++sent;
  }
  // ENet frees a packet once the last queue that holds it lets go; one nobody took is ours.
  if (enetPacket != nullptr && enetPacket->referenceCount == 0) enet_packet_destroy(enetPacket);
  return sent;
}

void EnetTransport::Close(LinkId link) {
  auto found = peers.find(link);
  if (found == peers.end() || closing.contains(link)) return;
  ENetPeer* peer = found->second;
  if (peer->state != ENET_PEER_STATE_CONNECTED) {
    // A link still being set up is reported down at once, but its peer is kept until its
    // handshake ends: reset, its slot would go to the next connect, and the server's late
    // answer to this one would reach that connect and fail it.
    abandoned.insert(link);
    closing[link] = true;
    TransportEvent down;
    down.type = TransportEvent::Type::Disconnected;
    down.link = link;
    pending.push_back(std::move(down));
    return;
  }
  closing[link] = true;
  // Lets packets already queued go out first. The link is reported down when ENet's disconnect
  // event reaches Take.
  enet_peer_disconnect_later(peer, GracefulClose);
}

bool EnetTransport::Service(uint32_t timeoutMs) {
  HandshakeGuard::Serving scope(guard);
  guard.Expire(host);
  ENetEvent event;
  if (enet_host_service(host, &event, timeoutMs) <= 0) return false;
  Take(event);
  // True means ENet gave an event, not that pending grew: Take swallows some.
  return true;
}

void EnetTransport::Take(ENetEvent& event) {
  auto link = static_cast<LinkId>(reinterpret_cast<uintptr_t>(event.peer->data));
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      guard.Completed(event.peer);
      // The handshake of a link closed early has now finished, so it can be ended properly; the
      // disconnect event that follows clears its entries.
      if (abandoned.contains(link)) {
        enet_peer_disconnect(event.peer, GracefulClose);
        break;
      }
      if (link == 0) link = Register(event.peer);
      TransportEvent out;
      out.type = TransportEvent::Type::Connected;
      out.link = link;
      char address[64] = {};
      if (enet_address_get_host_ip(&event.peer->address, address, sizeof address) == 0) out.address = address;
      pending.push_back(std::move(out));
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      if (link == 0) break;
      if (abandoned.erase(link) > 0) {  // reported when it was closed
        peers.erase(link);
        closing.erase(link);
        event.peer->data = nullptr;
        break;
      }
      TransportEvent out;
      out.type = TransportEvent::Type::Disconnected;
      out.link = link;
      // Must be read before closing is erased. A remote graceful close carries 1 and gives false,
      // a silent peer carries 0 and gives true, and a link closed from this side gives false even
      // if the other end never answered.
      out.timedOut = !closing.contains(link) && event.data != GracefulClose;
      peers.erase(link);
      closing.erase(link);
      // ENet leaves data alone when it reuses a slot; a leftover number would make the next
      // incoming peer pass for an already registered link.
      event.peer->data = nullptr;
      pending.push_back(std::move(out));
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      if (link != 0 && !closing.contains(link)) {
        TransportEvent out;
        out.type = TransportEvent::Type::Received;
        out.link = link;
        out.channel = event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
        out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        pending.push_back(std::move(out));
      }
      // A received packet belongs to the receiver, so it is freed even when its link is closing
      // and the data was not copied.
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

std::optional<TransportEvent> EnetTransport::Poll() {
  // Events already waiting go first, such as the Disconnected that Close queues itself.
  if (pending.empty()) Service(0);
  return PopPending();
}

std::optional<TransportEvent> EnetTransport::PollRead() {
  ENetEvent event;
  while (pending.empty() && enet_host_check_events(host, &event) > 0) Take(event);
  return PopPending();
}

std::optional<TransportEvent> EnetTransport::PopPending() {
  if (pending.empty()) return std::nullopt;
  TransportEvent event = std::move(pending.front());
  pending.pop_front();
  return event;
}

void EnetTransport::Wait(uint32_t timeoutMs) {
  if (pending.empty()) Service(timeoutMs);
}

void EnetTransport::Flush() { enet_host_flush(host); }

}  // namespace redline
