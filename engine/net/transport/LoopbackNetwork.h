#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/transport/LoopbackEndpoint.h"

namespace redline {

// An in-process network for tests: one server endpoint and any number of client endpoints,
// with the same packets ENet would carry. Time is a fake clock that only Advance moves, and
// each link has its own delay per direction, loss on the unreliable channel and a pause, so a
// test decides exactly when each packet arrives. Reliable packets keep their order per
// direction even when the delay changes; a paused link holds its reliable packets and drops
// unreliable ones, as a stalled connection would.
class LoopbackNetwork {
 public:
  explicit LoopbackNetwork(uint32_t seed = 1);

  LoopbackEndpoint& Listen();
  // Each client has a network address of its own unless given one (several devices behind
  // one NAT share theirs).
  LoopbackEndpoint& CreateClient(std::string address = {});

  double Now() const { return now; }
  void Advance(double seconds) { now += seconds; }

  // Delay for packets sent after the call, per direction.
  void SetDelay(LinkId link, double toServer, double toClient);
  // Links opened after the call start with this delay both ways.
  void SetDefaultDelay(double seconds) { defaultDelay = seconds; }
  // Fraction of unreliable packets lost, in [0, 1].
  void SetLoss(LinkId link, double fraction);
  void SetPaused(LinkId link, bool paused);
  // The link goes dead at once: both ends see Disconnected with timedOut, queued packets are lost.
  void Sever(LinkId link);
  bool IsOpen(LinkId link) const;

 private:
  friend class LoopbackEndpoint;

  struct Packet {
    double deliverAt = 0;
    uint64_t order = 0;
    TransportEvent event;
  };
  struct Link {
    LoopbackEndpoint* client = nullptr;
    double toServer = 0;
    double toClient = 0;
    double loss = 0;
    bool paused = false;
    bool open = true;
    // Packets in flight, towards the server and towards the client.
    std::deque<Packet> inbound;
    std::deque<Packet> outbound;
  };

  LinkId Connect(LoopbackEndpoint& client);
  bool Send(LoopbackEndpoint& from, LinkId link, Channel channel, std::span<const uint8_t> packet);
  void Close(LoopbackEndpoint& from, LinkId link);
  std::optional<TransportEvent> Poll(LoopbackEndpoint& at);
  void Enqueue(Link& link, bool towardServer, TransportEvent event, double delay);

  double now = 0;
  double defaultDelay = 0;
  uint64_t nextOrder = 1;
  LinkId nextLink = 1;
  std::mt19937 random;
  std::unique_ptr<LoopbackEndpoint> server;
  std::vector<std::unique_ptr<LoopbackEndpoint>> clients;
  std::map<LinkId, Link> links;
  // Events for an endpoint that do not travel (its own close, a sever), due at once.
  std::map<const LoopbackEndpoint*, std::deque<TransportEvent>> local;
};

}  // namespace redline
