/*
 * One thread takes jobs in order of due time and sleeps until the earliest is due or a new one
 * arrives. Stopping makes the rest due at once.
 */
#include "online/backend/DelayedJobs.h"

namespace redline {

DelayedJobs::DelayedJobs() : timer([this] { Run(); }) {}

DelayedJobs::~DelayedJobs() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  timer.join();
}

void DelayedJobs::After(std::chrono::milliseconds delay, std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    jobs.emplace(Clock::now() + delay, std::move(job));
  }
  wake.notify_all();
}

void DelayedJobs::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    if (jobs.empty()) {
      if (stopping) return;
      wake.wait(lock);
      continue;
    }
    auto first = jobs.begin();
    if (!stopping && Clock::now() < first->first) {
      wake.wait_until(lock, first->first);
      continue;
    }
    auto job = std::move(first->second);
    jobs.erase(first);
    // Unlocked while the job runs, so the job itself can call After without deadlock.
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace redline
