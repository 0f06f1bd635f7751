#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "net/transport/EnetLimits.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace redline {

// Bounds the handshakes one ENet host keeps open. ENet gives every connect datagram a peer
// slot until its acknowledgement comes or half a minute passes, so a wave of forged connects
// (never completed, their sources spoofed) would fill every slot. The guard sees each datagram
// before ENet does (ENet's intercept hook) and decides whether a connect may take a slot.
class HandshakeGuard {
 public:
  explicit HandshakeGuard(EnetLimits limits) : limits(limits) {}

  // Installs the hook on the host. ENet's hook takes no context, so the guard that serves is
  // the one a Serving scope names on the calling thread.
  static void Install(ENetHost* host);

  // Names this guard as the one serving its host's datagrams while the scope lasts.
  class Serving {
   public:
    explicit Serving(HandshakeGuard& guard);
    ~Serving();
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

   private:
    HandshakeGuard* previous;
  };

  // Drops the handshakes that have run out of time.
  void Expire(ENetHost* host);
  // The peer finished its handshake: it no longer counts.
  void Completed(const ENetPeer* peer);

  size_t Open() const { return order.size(); }
  uint64_t Refused() const { return refused; }

 private:
  // Address, port and the connect's id: one source may open several links.
  using Key = std::tuple<uint32_t, uint16_t, uint32_t>;
  struct Handshake {
    Key key;
    uint32_t startedMs;
  };

  // 1 to swallow the datagram ENet has just read, 0 to let ENet handle it.
  int Inspect(ENetHost* host);
  void Track(uint32_t address, uint16_t port, uint32_t connectId, uint32_t nowMs);
  // Resets the oldest handshake's peer, if ENet gave it one, and forgets it.
  void DropOldest(ENetHost* host);
  static int Intercept(ENetHost* host, ENetEvent* event);

  EnetLimits limits;
  std::list<Handshake> order;  // oldest first
  std::map<Key, std::list<Handshake>::iterator> byKey;
  std::unordered_map<uint32_t, size_t> perAddress;
  uint64_t refused = 0;
};

}  // namespace redline
