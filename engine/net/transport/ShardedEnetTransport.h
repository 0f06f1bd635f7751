#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "net/transport/EnetShard.h"
#include "net/transport/EventInbox.h"
#include "net/transport/SendBatch.h"
#include "net/transport/Transport.h"

namespace redline {

// A listening UDP transport whose sockets are served by several threads: one ENet host per
// shard, all bound to the same port, the kernel keeping each remote address on one of them.
// The owner's thread only queues: Send, SendToEach and Close are recorded per shard and handed
// over at Flush or Wait (and every few events polled), and Poll returns what the shards
// delivered. So the system calls of a busy server (one datagram per relayed copy) spread over
// cores while the server's own logic stays on one thread.
//
// Links are served as an ENet host serves them (channel 0 reliable ordered, channel 1
// unreliable sequenced); a link whose address the kernel gives to a full shard is not answered.
class ShardedEnetTransport final : public Transport {
 public:
  static constexpr size_t MaxShards = 16;

  // Binds bindHost:port with shards hosts (1 to MaxShards), each serving up to maxLinks links
  // under the limits given.
  // Null when it cannot bind.
  static std::unique_ptr<ShardedEnetTransport> Listen(const std::string& bindHost, uint16_t port, size_t shards,
                                                      size_t maxLinks, EnetLimits limits = {});
  // Hands over what is queued, then stops the shards, which close their links.
  ~ShardedEnetTransport() override;

  uint16_t Port() const { return port; }
  size_t ShardCount() const { return shards.size(); }

  // Listens only: opens no links.
  std::optional<LinkId> Connect(const std::string& host, uint16_t port) override;
  // True when the link is open as far as this thread knows: it was reported Connected and was
  // neither closed here nor reported Disconnected yet.
  bool Send(LinkId link, Channel channel, std::span<const uint8_t> packet) override;
  size_t SendToEach(std::span<const LinkId> links, Channel channel, std::span<const uint8_t> packet) override;
  void Close(LinkId link) override;
  std::optional<TransportEvent> Poll() override;
  // Hands what was queued to the shards, which send it at once.
  void Flush() override;
  // Hands over what was queued, then blocks up to timeoutMs for an event to come.
  void Wait(uint32_t timeoutMs);

 private:
  ShardedEnetTransport(std::vector<std::unique_ptr<EnetTransport>> hosts, uint16_t port);
  uint32_t ShardOf(LinkId link) const { return link & shardMask; }
  LinkId HostLink(LinkId link) const { return link >> shardBits; }
  // Replaces the events taken (all polled by now) with what the shards delivered since.
  void TakeDelivered(std::chrono::milliseconds timeout);

  uint16_t port = 0;
  uint32_t shardBits = 0;
  uint32_t shardMask = 0;
  // Declared before the shards, which deliver into it until they stop.
  EventInbox inbox;
  std::vector<std::unique_ptr<EnetShard>> shards;
  std::vector<SendBatch> queued;  // per shard, not yet handed over
  std::vector<TransportEvent> taken;
  size_t nextTaken = 0;
  size_t polledSinceHandOver = 0;
  std::unordered_set<LinkId> open;
  std::vector<LinkId> scratch;
};

}  // namespace redline
