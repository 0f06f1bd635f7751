/*
 * Runs password jobs on worker threads that share one queue, guarded by the mutex together with
 * the stopping flag. Hash and Verify wrap their work in a closure and pass it to Run, which queues
 * it and waits on a future; a worker in Work takes it out and runs it with its own child process.
 * Results come back through variables the closure captured by reference, and exceptions through
 * the future.
 */
#include "online/backend/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "online/backend/ApiError.h"

namespace redline {

namespace {

// A private copy of a password that is wiped however the job ends.
class WipedCopy {
 public:
  explicit WipedCopy(std::string_view text) : text(text) {}
  // Being a destructor, this also wipes when Run throws, whether the queue was full or the job
  // failed.
  ~WipedCopy() { sodium_memzero(text.data(), text.size()); }
  WipedCopy(const WipedCopy&) = delete;
  WipedCopy& operator=(const WipedCopy&) = delete;
  const std::string& Text() const { return text; }

 private:
  std::string text;
};

}  // namespace

// The queue limit is raised to at least 1, since 0 would refuse every job, including the decoy
// hash below.
PasswordHasher::PasswordHasher(ServicesOptions::PasswordCost cost, unsigned workers, std::size_t queueLimit)
    : queueLimit(std::max<std::size_t>(queueLimit, 1)) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
  // hardware_concurrency may report 0 when it cannot tell; the clamp turns that into 1 worker, and
  // 32 cores into 12.
  if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 1u, 12u);
  for (unsigned i = 0; i < workers; ++i) processes.push_back(std::make_unique<HashProcess>(cost));
  for (auto& process : processes) threads.emplace_back([this, &process = *process] { Work(process); });
  // The decoy is hashed through the pool itself, so the workers must already be running. It gets
  // the same cost as real hashes, which makes checking against it take as long.
  char decoy[16];
  randombytes_buf(decoy, sizeof decoy);
  decoyHash = Hash(std::string_view(decoy, sizeof decoy));
}

PasswordHasher::~PasswordHasher() {
  {
    // Setting the flag under the mutex keeps a worker from missing it between testing the
    // condition and going to sleep.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (auto& thread : threads) thread.join();
}

void PasswordHasher::Work(HashProcess& process) {
  for (;;) {
    std::packaged_task<void(HashProcess&)> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return stopping || !jobs.empty(); });
      // Stopping alone does not end a worker: jobs still queued are run first, so their futures
      // are fulfilled.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    // Runs without the lock, so other workers can take jobs meanwhile. The packaged_task stores an
    // exception in its future instead of letting it end the thread.
    job(process);
  }
}

// Must not return while a queued job can still run, because the closures refer to locals of Hash
// and Verify.
void PasswordHasher::Run(std::function<void(HashProcess&)> work) {
  std::packaged_task<void(HashProcess&)> job(std::move(work));
  auto done = job.get_future();
  {
    std::lock_guard lock(mutex);
    // Counts waiting jobs, not running ones: 4 busy workers and a limit of 8 allow 12 jobs in all.
    if (jobs.size() >= queueLimit) throw ApiError(503, "busy", "The service is busy; try again shortly");
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
  done.get();
}

std::string PasswordHasher::Hash(std::string_view password) {
  WipedCopy copy(password);
  std::optional<std::string> hash;
  Run([&](HashProcess& process) { hash = process.Hash(copy.Text()); });
  if (!hash) throw std::runtime_error("password hashing failed");
  return *hash;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  WipedCopy copy(password);
  bool match = false;
  Run([&](HashProcess& process) { match = process.Verify(hash, copy.Text()); });
  return match;
}

void PasswordHasher::VerifyNothing(std::string_view password) { Verify(decoyHash, password); }

}  // namespace redline
