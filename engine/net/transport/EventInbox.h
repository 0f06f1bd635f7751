#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "net/transport/TransportEvent.h"

namespace redline {

// Transport events handed from the threads that serve the sockets to the one thread that owns
// the transport. Each deliverer keeps its own events in order; nothing orders them across
// deliverers.
class EventInbox {
 public:
  // Moves every event in; events is left empty.
  void Deliver(std::vector<TransportEvent>& events);
  // Appends to into whatever was delivered, waiting up to timeout for something to come.
  void Take(std::vector<TransportEvent>& into, std::chrono::milliseconds timeout);
  // Events delivered and not taken yet.
  size_t Backlog() const { return backlog.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<TransportEvent> events;
  std::atomic<size_t> backlog{0};
};

}  // namespace redline
