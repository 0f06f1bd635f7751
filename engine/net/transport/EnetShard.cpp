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
// Events waiting for the owner beyond which a shard stops reading its socket, so an owner that
// falls behind is not buried in memory.
constexpr size_t MaxBacklog = 65536;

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
  // A shard at work takes the batch at its next round; only a sleeping one needs the system call.
  if (sleeping.load()) Wake();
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
  bool cutShort = false;
  bool backedUp = false;
  while (true) {
    // The host may hold events it has read already, which the socket no longer shows.
    int timeoutMs = backedUp ? 1 : cutShort ? 0 : ServiceIntervalMs;
    if (timeoutMs > 0) {
      // Said before looking, so a batch handed over after the look always comes with a wake.
      sleeping.store(true);
      std::lock_guard lock(handMutex);
      if (!handed.Empty()) timeoutMs = 0;
    }
    if (backedUp) {
      // Only a wake or a short nap: the socket is left to fill, and past its buffer the
      // kernel drops, as it would for a server that fell behind on one thread.
      poll(&waits[1], wakeFd >= 0 ? 1 : 0, timeoutMs);
    } else {
      poll(waits, wakeFd >= 0 ? 2 : 1, timeoutMs);
    }
    sleeping.store(false);
    if (wakeFd >= 0 && (waits[1].revents & POLLIN) != 0) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t drained = read(wakeFd, &count, sizeof count);
    }
    waits[0].revents = waits[1].revents = 0;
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
    backedUp = inbox.Backlog() >= MaxBacklog;
    if (backedUp) {
      host->Flush();
      continue;
    }
    // Sending and reading each walk every peer, so a round does each at most once: a flush for
    // what was handed over (a service that finds events already read returns one of them and
    // sends nothing), one poll that reads the socket, then only what ENet has read already.
    if (!working.Empty()) host->Flush();
    for (std::optional<TransportEvent> event = host->Poll(); event; event = host->PollRead()) {
      event->link = (event->link << indexBits) | index;
      events.push_back(std::move(*event));
      if (events.size() == EventsPerRound) break;
    }
    cutShort = events.size() == EventsPerRound;
    inbox.Deliver(events);
  }
}

}  // namespace redline
