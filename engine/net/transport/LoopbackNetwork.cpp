/*
 * Carries packets between a server endpoint and its clients within one process, timed by a clock
 * kept in the network itself. Each link has one queue per direction; Enqueue stamps a packet with
 * its due time and a running number, and Poll gives an endpoint the earliest packet that is due.
 * Events that cross no link wait in a queue per endpoint, which Poll empties first. A closed link
 * stays in the map, so what is still queued on it can be polled.
 */
#include "net/transport/LoopbackNetwork.h"

#include <algorithm>

namespace redline {

LoopbackNetwork::LoopbackNetwork(uint32_t seed) : random(seed) {}

LoopbackEndpoint& LoopbackNetwork::Listen() {
  if (!server) server = std::make_unique<LoopbackEndpoint>(*this, true);
  return *server;
}

LoopbackEndpoint& LoopbackNetwork::CreateClient(std::string address) {
  // The last part runs from 1 to 250 before the third steps up: with 250 clients already made, the
  // next one gets 1 in both. Clients given an address count too.
  if (address.empty()) address = "10.0." + std::to_string(clients.size() / 250) + "." + std::to_string(clients.size() % 250 + 1);
  // Held by pointer so that an endpoint stays put as the vector grows: callers keep the reference,
  // and links and local events refer to it by address.
  clients.push_back(std::make_unique<LoopbackEndpoint>(*this, false, std::move(address)));
  return *clients.back();
}

void LoopbackNetwork::SetDelay(LinkId link, double toServer, double toClient) {
  auto found = links.find(link);
  if (found == links.end()) return;
  found->second.toServer = toServer;
  found->second.toClient = toClient;
}

void LoopbackNetwork::SetLoss(LinkId link, double fraction) {
  auto found = links.find(link);
  if (found != links.end()) found->second.loss = std::clamp(fraction, 0.0, 1.0);
}

void LoopbackNetwork::SetPaused(LinkId link, bool paused) {
  auto found = links.find(link);
  if (found != links.end()) found->second.paused = paused;
}

bool LoopbackNetwork::IsOpen(LinkId link) const {
  auto found = links.find(link);
  return found != links.end() && found->second.open;
}

void LoopbackNetwork::Enqueue(Link& link, bool towardServer, TransportEvent event, double delay) {
  auto& queue = towardServer ? link.inbound : link.outbound;
  double at = now + delay;
  // Never due before the packet ahead of it, since Poll looks only at the front of a queue. After
  // one sent at 0 with delay 0.5, one sent at 0.1 with delay 0.1 is held from 0.2 to 0.5.
  if (!queue.empty()) at = std::max(at, queue.back().deliverAt);
  queue.push_back(Packet{at, nextOrder++, std::move(event)});
}

LinkId LoopbackNetwork::Connect(LoopbackEndpoint& client) {
  LinkId id = nextLink++;
  Link& link = links[id];
  link.client = &client;
  link.toServer = defaultDelay;
  link.toClient = defaultDelay;
  // With no server the id is still used up and its link stays closed, so Send refuses it; the
  // failure can be polled without advancing the clock.
  if (!server) {
    link.open = false;
    TransportEvent failed;
    failed.type = TransportEvent::Type::Disconnected;
    failed.link = id;
    failed.timedOut = true;
    local[&client].push_back(std::move(failed));
    return id;
  }
  // The link counts as open from here on, before either end has polled Connected. A packet the
  // client sends at once queues behind the server's Connected and cannot overtake it.
  TransportEvent up;
  up.type = TransportEvent::Type::Connected;
  up.link = id;
  TransportEvent arrived = up;
  arrived.address = client.Address();
  Enqueue(link, true, std::move(arrived), link.toServer);
  // The client learns of the link once the server's acknowledgement has come back.
  Enqueue(link, false, up, link.toServer + link.toClient);
  return id;
}

bool LoopbackNetwork::Send(LoopbackEndpoint& from, LinkId id, Channel channel, std::span<const uint8_t> packet) {
  auto found = links.find(id);
  if (found == links.end() || !found->second.open) return false;
  Link& link = found->second;
  if (!from.IsServer() && link.client != &from) return false;
  if (channel == Channel::Unreliable) {
    // A lost packet still returns true: the sender is not told. The pause is tested before the
    // random draw, so packets dropped by it leave the random sequence unchanged.
    if (link.paused) return true;
    if (link.loss > 0 && std::uniform_real_distribution<double>(0, 1)(random) < link.loss) return true;
  }
  TransportEvent event;
  event.type = TransportEvent::Type::Received;
  event.link = id;
  event.channel = channel;
  event.data.assign(packet.begin(), packet.end());
  bool towardServer = !from.IsServer();
  Enqueue(link, towardServer, std::move(event), towardServer ? link.toServer : link.toClient);
  return true;
}

void LoopbackNetwork::Close(LoopbackEndpoint& from, LinkId id) {
  auto found = links.find(id);
  if (found == links.end() || !found->second.open) return;
  Link& link = found->second;
  if (!from.IsServer() && link.client != &from) return;
  // Marked closed first, so a later Close or Sever from either end does nothing and each end gets
  // a single Disconnected.
  link.open = false;
  bool towardServer = !from.IsServer();
  // The closer stops hearing the link at once; the other end hears the close after the packets
  // already on their way to it.
  (towardServer ? link.outbound : link.inbound).clear();
  TransportEvent down;
  down.type = TransportEvent::Type::Disconnected;
  down.link = id;
  Enqueue(link, towardServer, down, towardServer ? link.toServer : link.toClient);
  local[&from].push_back(down);
}

void LoopbackNetwork::Sever(LinkId id) {
  auto found = links.find(id);
  if (found == links.end() || !found->second.open) return;
  Link& link = found->second;
  link.open = false;
  // Unlike Close, this discards both directions, a Connected not yet polled included, so an end
  // may see Disconnected for a link it never saw come up.
  link.inbound.clear();
  link.outbound.clear();
  TransportEvent down;
  down.type = TransportEvent::Type::Disconnected;
  down.link = id;
  down.timedOut = true;
  if (server) local[server.get()].push_back(down);
  local[link.client].push_back(down);
}

std::optional<TransportEvent> LoopbackNetwork::Poll(LoopbackEndpoint& at) {
  // Local events come before any packet and ignore the clock and pauses.
  auto own = local.find(&at);
  if (own != local.end() && !own->second.empty()) {
    TransportEvent event = std::move(own->second.front());
    own->second.pop_front();
    return event;
  }
  // The earliest due packet over all of this endpoint's links, in send order on ties.
  std::deque<Packet>* best = nullptr;
  for (auto& [id, link] : links) {
    if (link.paused) continue;
    std::deque<Packet>* queue = nullptr;
    if (at.IsServer()) {
      queue = &link.inbound;
    } else if (link.client == &at) {
      queue = &link.outbound;
    }
    // A look at the front is enough, because due times never decrease within a queue.
    if (queue == nullptr || queue->empty() || queue->front().deliverAt > now) continue;
    // Due time decides first, then the running number: of two packets due at 0.5 with numbers 7
    // and 9, number 7 goes first, whichever link holds it.
    if (best == nullptr || std::pair(queue->front().deliverAt, queue->front().order) <
                               std::pair(best->front().deliverAt, best->front().order)) {
      best = queue;
    }
  }
  if (best == nullptr) return std::nullopt;
  TransportEvent event = std::move(best->front().event);
  best->pop_front();
  return event;
}

}  // namespace redline
