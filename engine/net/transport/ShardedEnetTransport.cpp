/*
 * Spreads the links of one listening port over several ENet hosts while the owner deals with a
 * single transport. Sends and closes are recorded in a batch per shard and passed on by Flush;
 * events come back through a shared inbox into a list that Poll works through. The low bits of a
 * link id name the shard and the rest is the host's own id. The set of open links follows the
 * events as they are polled, so it belongs to the owner's thread.
 */
#include "net/transport/ShardedEnetTransport.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace redline {
namespace {

// While the owner works through a long run of events, what it queued is handed over after this
// many, so the first replies need not wait for the whole run.
constexpr size_t HandOverEvery = 32;

}  // namespace

std::unique_ptr<ShardedEnetTransport> ShardedEnetTransport::Listen(const std::string& bindHost, uint16_t port,
                                                                   size_t shardCount, size_t maxLinks,
                                                                   EnetLimits limits) {
  shardCount = std::clamp<size_t>(shardCount, 1, MaxShards);
  const auto use = shardCount > 1 ? EnetTransport::PortUse::Shared : EnetTransport::PortUse::Exclusive;
  std::vector<std::unique_ptr<EnetTransport>> hosts;
  for (size_t i = 0; i < shardCount; ++i) {
    // Port 0 lets the system choose for the first host; the others join it there.
    auto host = EnetTransport::Listen(bindHost, hosts.empty() ? port : hosts.front()->Port(), maxLinks, use, limits);
    // All or nothing: the hosts made so far go with the vector.
    if (!host) return nullptr;
    hosts.push_back(std::move(host));
  }
  const uint16_t bound = hosts.front()->Port();
  return std::unique_ptr<ShardedEnetTransport>(new ShardedEnetTransport(std::move(hosts), bound));
}

// Three hosts need 2 bits, mask 3: link 14 is then host link 3 on shard 2. One host needs 0 bits,
// and ids pass through unchanged. The mask is computed from the bits, so shardBits must stay
// declared before it.
ShardedEnetTransport::ShardedEnetTransport(std::vector<std::unique_ptr<EnetTransport>> hosts, uint16_t port)
    : port(port),
      shardBits(uint32_t(std::bit_width(hosts.size() - 1))),
      shardMask((1u << shardBits) - 1),
      queued(hosts.size()) {
  for (size_t i = 0; i < hosts.size(); ++i)
    shards.push_back(std::make_unique<EnetShard>(std::move(hosts[i]), uint32_t(i), shardBits, inbox));
}

ShardedEnetTransport::~ShardedEnetTransport() {
  // Must precede the clear, or sends and closes still queued would never reach a shard.
  Flush();
  shards.clear();
}

std::optional<LinkId> ShardedEnetTransport::Connect(const std::string&, uint16_t) { return std::nullopt; }

bool ShardedEnetTransport::Send(LinkId link, Channel channel, std::span<const uint8_t> packet) {
  // Checked before the id is used as an index: with three shards, an unknown id could name a
  // fourth.
  if (!open.contains(link)) return false;
  const LinkId hostLink = HostLink(link);
  queued[ShardOf(link)].Send(std::span<const LinkId>(&hostLink, 1), channel, packet);
  return true;
}

size_t ShardedEnetTransport::SendToEach(std::span<const LinkId> links, Channel channel,
                                        std::span<const uint8_t> packet) {
  size_t sent = 0;
  // Gathers the links by shard so that each batch records the packet once for all of its links.
  // With 2 shard bits, links 5, 6 and 9 become host links 1 and 2 on shard 1 and host link 1 on
  // shard 2, and 3 is returned.
  for (uint32_t shard = 0; shard < shards.size(); ++shard) {
    scratch.clear();
    for (LinkId link : links)
      if (ShardOf(link) == shard && open.contains(link)) scratch.push_back(HostLink(link));
    queued[shard].Send(scratch, channel, packet);
    sent += scratch.size();
  }
  return sent;
}

void ShardedEnetTransport::Close(LinkId link) {
  // Forgotten at once, so later sends are refused and a second Close records nothing.
  if (open.erase(link) == 0) return;
  queued[ShardOf(link)].Close(HostLink(link));
}

std::optional<TransportEvent> ShardedEnetTransport::Poll() {
  if (++polledSinceHandOver >= HandOverEvery) Flush();
  if (nextTaken == taken.size()) {
    TakeDelivered(std::chrono::milliseconds(0));
    if (taken.empty()) return std::nullopt;
  }
  TransportEvent event = std::move(taken[nextTaken++]);
  // A link opens when its Connected is polled, not when it is delivered; until then Send returns
  // false for it.
  if (event.type == TransportEvent::Type::Connected) open.insert(event.link);
  if (event.type == TransportEvent::Type::Disconnected) open.erase(event.link);
  return event;
}

void ShardedEnetTransport::Flush() {
  polledSinceHandOver = 0;
  for (size_t shard = 0; shard < shards.size(); ++shard) shards[shard]->Hand(queued[shard]);
}

void ShardedEnetTransport::Wait(uint32_t timeoutMs) {
  // Handed over before blocking, or replies would sit here for the whole timeout. With events
  // still unpolled it returns without waiting.
  Flush();
  if (nextTaken == taken.size()) TakeDelivered(std::chrono::milliseconds(timeoutMs));
}

void ShardedEnetTransport::TakeDelivered(std::chrono::milliseconds timeout) {
  // Take appends, so the old events go first; any not yet polled would be lost, which is why
  // callers check nextTaken.
  taken.clear();
  nextTaken = 0;
  inbox.Take(taken, timeout);
}

}  // namespace redline
