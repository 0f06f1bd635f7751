#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "online/backend/HashProcess.h"
#include "online/backend/ServicesOptions.h"

namespace redline {

// argon2id hashing and verification on a fixed set of worker threads, each handing its jobs to
// its own HashProcess. Each hash costs tens of milliseconds and megabytes of memory, so the pool
// bounds both; callers block until their job is done, and a job arriving when the queue is full
// is refused (ApiError 503) instead of piling up. Password copies made for a job are wiped when
// it ends.
class PasswordHasher {
 public:
  PasswordHasher(ServicesOptions::PasswordCost cost, unsigned workers, std::size_t queueLimit);
  ~PasswordHasher();
  PasswordHasher(const PasswordHasher&) = delete;
  PasswordHasher& operator=(const PasswordHasher&) = delete;

  std::string Hash(std::string_view password);
  bool Verify(const std::string& hash, std::string_view password);
  // Spends the time of a verification without a stored hash, so an unknown user name answers
  // as slowly as a wrong password.
  void VerifyNothing(std::string_view password);

 private:
  void Run(std::function<void(HashProcess&)> work);
  void Work(HashProcess& process);

  std::size_t queueLimit;
  std::string decoyHash;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::packaged_task<void(HashProcess&)>> jobs;
  bool stopping = false;
  std::vector<std::unique_ptr<HashProcess>> processes;  // started before, and outlive, the threads
  std::vector<std::thread> threads;
};

}  // namespace redline
