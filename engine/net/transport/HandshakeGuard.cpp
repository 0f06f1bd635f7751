#include "net/transport/HandshakeGuard.h"

#include <enet/enet.h>

#include <cstddef>

namespace redline {
namespace {

// ENet's hook carries no context; the guard serving on this thread stands in for it.
thread_local HandshakeGuard* serving = nullptr;

}  // namespace

void HandshakeGuard::Install(ENetHost* host) { host->intercept = &HandshakeGuard::Intercept; }

HandshakeGuard::Serving::Serving(HandshakeGuard& guard) : previous(serving) { serving = &guard; }

HandshakeGuard::Serving::~Serving() { serving = previous; }

int HandshakeGuard::Intercept(ENetHost* host, ENetEvent*) {
  return serving == nullptr ? 0 : serving->Inspect(host);
}

int HandshakeGuard::Inspect(ENetHost* host) {
  // A connect is a datagram addressed to no peer whose first command is CONNECT; ENet takes a
  // connect in no other form.
  const size_t length = host->receivedDataLength;
  const enet_uint8* data = host->receivedData;
  if (length < sizeof(enet_uint16)) return 0;
  enet_uint16 peerField = ENET_NET_TO_HOST_16(reinterpret_cast<const ENetProtocolHeader*>(data)->peerID);
  const enet_uint16 flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
  peerField &= ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  if (peerField != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return 0;
  const size_t header = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader)
                                                                          : offsetof(ENetProtocolHeader, sentTime);
  if (length < header + sizeof(ENetProtocolConnect)) return 0;
  const auto* command = reinterpret_cast<const ENetProtocol*>(data + header);
  if ((command->header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return 0;

  const uint32_t now = enet_time_get();
  Expire(host);
  const uint32_t address = host->receivedAddress.host;
  const uint16_t port = host->receivedAddress.port;
  // A resent connect of a handshake under way: ENet knows it and answers it again.
  if (byKey.contains(Key{address, port, command->connect.connectID})) return 0;
  // Turned away here a connect costs next to nothing, so a wave is read off the socket at once
  // and the replies of honest players are not queued behind it. Pushing out older handshakes
  // instead would cost ENet a walk over every peer per forged connect.
  if (order.size() >= limits.handshakes || perAddress[address] >= limits.handshakesPerAddress) {
    if (perAddress[address] == 0) perAddress.erase(address);
    ++refused;
    return 1;
  }
  Track(address, port, command->connect.connectID, now);
  return 0;
}

void HandshakeGuard::Track(uint32_t address, uint16_t port, uint32_t connectId, uint32_t nowMs) {
  order.push_back(Handshake{Key{address, port, connectId}, nowMs});
  byKey[order.back().key] = std::prev(order.end());
  ++perAddress[address];
}

void HandshakeGuard::Expire(ENetHost* host) {
  const uint32_t now = enet_time_get();
  while (!order.empty() && uint32_t(now - order.front().startedMs) >= limits.handshakeMilliseconds) {
    DropOldest(host);
  }
}

void HandshakeGuard::DropOldest(ENetHost* host) {
  const Handshake oldest = order.front();
  const auto [address, port, connectId] = oldest.key;
  // ENet may have given it no slot (the table was full); otherwise the slot is freed without a
  // word to the address, which a forger does not own.
  for (size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer.address.host == address &&
        peer.address.port == port && peer.connectID == connectId) {
      enet_peer_reset(&peer);
      break;
    }
  }
  byKey.erase(oldest.key);
  if (auto counted = perAddress.find(address); counted != perAddress.end() && --counted->second == 0) {
    perAddress.erase(counted);
  }
  order.pop_front();
}

void HandshakeGuard::Completed(const ENetPeer* peer) {
  auto found = byKey.find(Key{peer->address.host, peer->address.port, peer->connectID});
  if (found == byKey.end()) return;
  if (auto counted = perAddress.find(peer->address.host); counted != perAddress.end() && --counted->second == 0) {
    perAddress.erase(counted);
  }
  order.erase(found->second);
  byKey.erase(found);
}

}  // namespace redline
