#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace redline {

// Runs each job once its delay has passed, on one timer thread (jobs should only hand work on).
// Destruction runs every job still waiting at once, so nothing parked is left unanswered.
class DelayedJobs {
 public:
  DelayedJobs();
  ~DelayedJobs();
  DelayedJobs(const DelayedJobs&) = delete;
  DelayedJobs& operator=(const DelayedJobs&) = delete;

  void After(std::chrono::milliseconds delay, std::function<void()> job);

 private:
  using Clock = std::chrono::steady_clock;
  void Run();

  std::mutex mutex;
  std::condition_variable wake;
  std::multimap<Clock::time_point, std::function<void()>> jobs;
  bool stopping = false;
  std::thread timer;
};

}  // namespace redline
