#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/transport/EnetTransport.h"
#include "net/transport/EventInbox.h"
#include "net/transport/SendBatch.h"

namespace redline {

// One listening ENet host served by a thread of its own: it carries out the batches handed to
// it, reads the socket, and delivers the events to the inbox with the links numbered as the
// owner sees them (the host's own number shifted up, this shard's index in the low bits).
class EnetShard {
 public:
  EnetShard(std::unique_ptr<EnetTransport> host, uint32_t index, uint32_t indexBits, EventInbox& inbox);
  // Carries out what was handed over, then stops; the host then closes every link it still has.
  ~EnetShard();
  EnetShard(const EnetShard&) = delete;
  EnetShard& operator=(const EnetShard&) = delete;

  // Takes the batch's commands (links in the host's own numbers) and leaves the batch empty.
  void Hand(SendBatch& batch);

 private:
  void Run();
  void Wake();

  std::unique_ptr<EnetTransport> host;
  const uint32_t index;
  const uint32_t indexBits;
  EventInbox& inbox;
  int wakeFd = -1;
  std::atomic<bool> stopping{false};
  std::atomic<bool> sleeping{false};  // in poll, to be woken for a batch
  std::mutex handMutex;
  SendBatch handed;
  std::thread thread;
};

}  // namespace redline
