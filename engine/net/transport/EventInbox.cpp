/*
 * Passes events from the delivering threads to the one that takes them, under a single mutex.
 * Whole vectors are swapped where the receiving side is empty, so the lock is held briefly and the
 * buffers go round between the threads.
 */
#include "net/transport/EventInbox.h"

#include <iterator>

namespace redline {

void EventInbox::Deliver(std::vector<TransportEvent>& delivered) {
  if (delivered.empty()) return;
  {
    std::lock_guard lock(mutex);
    if (events.empty()) {
      events.swap(delivered);
    } else {
      events.insert(events.end(), std::make_move_iterator(delivered.begin()), std::make_move_iterator(delivered.end()));
    }
    // Stored under the lock but read without it, so Backlog gives a momentary figure.
    backlog.store(events.size(), std::memory_order_relaxed);
  }
  delivered.clear();
  arrived.notify_one();
}

void EventInbox::Take(std::vector<TransportEvent>& into, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  // The predicate keeps a spurious wakeup from ending the wait early.
  if (events.empty() && timeout.count() > 0) arrived.wait_for(lock, timeout, [&] { return !events.empty(); });
  if (into.empty()) {
    into.swap(events);
  } else {
    into.insert(into.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  }
  events.clear();
  backlog.store(0, std::memory_order_relaxed);
}

}  // namespace redline
