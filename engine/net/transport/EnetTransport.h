#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "net/transport/EnetLimits.h"
#include "net/transport/HandshakeGuard.h"
#include "net/transport/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace redline {

// UDP links over ENet: channel 0 reliable ordered, channel 1 unreliable sequenced. One instance
// is either a listening server host or a client host that opens links with Connect.
class EnetTransport final : public Transport {
 public:
  // Receive and send buffer of a listening host's socket. It serves thousands of links on one
  // socket: ENet's 256 KiB fill (and drop, and so bring on resends and pings) whenever the
  // server is off the CPU for a moment. The kernel caps it at net.core.rmem_max / wmem_max.
  static constexpr int ServerSocketBuffer = 4 * 1024 * 1024;

  // Whether other listening hosts may bind the same address and port. The kernel then hands each
  // remote address to one of them, always the same one, so each host still sees whole links.
  enum class PortUse : uint8_t { Exclusive, Shared };

  // ENet numbers peers with 12 bits.
  static constexpr size_t MaxLinks = 4095;

  // Binds bindHost:port (port 0 lets the OS choose; Port() tells which). Null when it cannot bind.
  // At most MaxLinks links; more are not asked for.
  static std::unique_ptr<EnetTransport> Listen(const std::string& bindHost, uint16_t port, size_t maxLinks,
                                               PortUse use = PortUse::Exclusive, EnetLimits limits = {});
  // A host for one link at a time (and the one it may be closing), which takes no connects.
  static std::unique_ptr<EnetTransport> CreateClient(EnetLimits limits = EnetLimits::Client());

  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  uint16_t Port() const;
  // The socket's descriptor, for a thread that waits on it together with other descriptors;
  // reading and writing stay with this object.
  int NativeSocket() const;

  std::optional<LinkId> Connect(const std::string& host, uint16_t port) override;
  bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) override;
  // One ENet packet, referenced by every link's queue, instead of a copy per link.
  size_t SendToEach(std::span<const LinkId> links, Channel channel, std::span<const uint8_t> packet) override;
  void Close(LinkId link) override;
  // One ENet service per event: ENet hands out what it has queued without touching the
  // socket, and only a service that finds its queue empty walks every peer, sends what is
  // queued on each, and reads the socket.
  std::optional<TransportEvent> Poll() override;
  // The next event ENet has already read, if any; neither sends nor reads the socket, so it
  // costs no walk over the peers.
  std::optional<TransportEvent> PollRead();
  void Flush() override;
  // Blocks up to timeoutMs for network activity; any event found is kept for the next Poll.
  void Wait(uint32_t timeoutMs);

  // Handshakes under way now, and connects ignored by the handshake limits.
  size_t OpenHandshakes() const { return guard.Open(); }
  uint64_t RefusedHandshakes() const { return guard.Refused(); }

 private:
  EnetTransport(ENetHost* host, EnetLimits limits);
  bool Service(uint32_t timeoutMs);
  // Turns an ENet event into what the owner is given, if anything.
  void Take(ENetEvent& event);
  std::optional<TransportEvent> PopPending();
  // The ENet peer a packet may still go to, or null.
  ENetPeer* OpenPeer(LinkId link) const;
  LinkId Register(ENetPeer* peer);

  ENetHost* host;
  HandshakeGuard guard;
  LinkId nextLink = 1;
  std::unordered_map<LinkId, ENetPeer*> peers;
  std::unordered_map<LinkId, bool> closing;
  std::unordered_set<LinkId> abandoned;  // closed while still connecting; already reported down
  std::deque<TransportEvent> pending;
};

}  // namespace redline
