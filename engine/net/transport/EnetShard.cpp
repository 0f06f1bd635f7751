#include "net/transport/EnetShard.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace redline {
namespace {

// ENet resends, pings and times links out only while it is serviced, so an idle shard still
// looks in this often.
constexpr int ServiceIntervalMs = 5;
// Events delivered in one round at most: the owner gets the first of a flood sooner, and the
// sends it hands back are not held behind the rest of it.
constexpr size_t EventsPerRound = 64;

}  // namespace

EnetShard::EnetShard(std::unique_ptr<EnetTransport> host, uint32_t index, uint32_t indexBits, EventInbox& inbox)
    : host(std::move(host)),
      index(index),
      indexBits(indexBits),
      inbox(inbox),
      wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      thread([this] { Run(); }) {}

EnetShard::~EnetShard() {
  stopping = true;
  Wake();
  thread.join();
  if (wakeFd >= 0) close(wakeFd);
}

void EnetShard::Hand(SendBatch& batch) {
  if (batch.Empty()) return;
  {
    std::lock_guard lock(handMutex);
    handed.Append(batch);
  }
  batch.Clear();
  Wake();
}

void EnetShard::Wake() {
  if (wakeFd < 0) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeFd, &one, sizeof one);
}

void EnetShard::Run() {
  SendBatch working;
  std::vector<TransportEvent> events;
  pollfd waits[2] = {{host->NativeSocket(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
  // Without a wake descriptor the thread falls back to looking in at every interval.
  const nfds_t waitCount = wakeFd >= 0 ? 2 : 1;
  bool cutShort = false;
  while (true) {
    // The host may hold events it has read already, which the socket no longer shows.
    poll(waits, waitCount, cutShort ? 0 : ServiceIntervalMs);
    if (waitCount == 2 && (waits[1].revents & POLLIN) != 0) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t read_ = read(wakeFd, &count, sizeof count);
    }
    {
      std::lock_guard lock(handMutex);
      working.Clear();
      std::swap(working, handed);
    }
    working.ApplyTo(*host);
    if (stopping) {
      host->Flush();
      return;
    }
    // Each poll services the host, which also sends what was just queued.
    while (events.size() < EventsPerRound) {
      std::optional<TransportEvent> event = host->Poll();
      if (!event) break;
      event->link = (event->link << indexBits) | index;
      events.push_back(std::move(*event));
    }
    // Cut short, the round may not have serviced the host since the sends were queued.
    cutShort = events.size() == EventsPerRound;
    if (cutShort && !working.Empty()) host->Flush();
    inbox.Deliver(events);
  }
}

}  // namespace redline
