#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace redline {

// A fixed set of threads running submitted jobs in order, with a bound on the jobs waiting.
// Destruction runs the jobs already queued, then joins.
class WorkerPool {
 public:
  WorkerPool(unsigned threads, std::size_t queueLimit);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False, without running it, when queueLimit jobs are already waiting.
  bool TrySubmit(std::function<void()> job);

 private:
  void Work();

  std::size_t queueLimit;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace redline
