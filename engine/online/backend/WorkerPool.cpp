/*
 * Each thread loops in Work, taking the oldest job under the mutex and running it with the mutex
 * released, so a long job holds up neither submitters nor the other workers.
 */
#include "online/backend/WorkerPool.h"

namespace redline {

WorkerPool::WorkerPool(unsigned count, std::size_t queueLimit) : queueLimit(queueLimit) {
  for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (auto& thread : threads) thread.join();
}

bool WorkerPool::TrySubmit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    if (jobs.size() >= queueLimit) return false;
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
  return true;
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // An empty queue here means stopping is set, so a worker leaves only once the backlog is
      // drained.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    job();
  }
}

}  // namespace redline
