#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "online/backend/AttemptTable.h"
#include "online/backend/ServicesOptions.h"

namespace redline {

// Bounds password guessing without letting a stranger lock an owner out. Failed sign-ins are
// counted per name-and-address and per address, and either count at its limit refuses further
// attempts from that address until its window ends. Per name across addresses nothing is refused:
// past a few failures each attempt on the name waits a delay that doubles with every further
// failure, so the owner, from any other address, still gets in, only later.
// Only failures count. Attempts that could still fail are held back while they would take a
// count past its limit, so parallel guesses cannot slip through while their hashes run, and
// correct parallel sign-ins from one address only wait, never get refused.
class SignInLimiter {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  struct Decision {
    enum class Kind { Go, Wait, Refused } kind = Kind::Go;
    std::chrono::milliseconds wait{0};   // Wait: ask again after this long
    std::chrono::seconds retryAfter{0};  // Refused: when the address may try again
  };
  enum class Outcome { Succeeded, Failed, Unjudged };

  explicit SignInLimiter(ServicesOptions::SignInLimits limits);

  // `waited` is how long this attempt has already been held back. Go counts it as running.
  Decision Begin(std::string_view name, std::string_view address, TimePoint now, std::chrono::milliseconds waited);
  // Ends an attempt that Begin let go. Unjudged (the service was busy) counts for nothing.
  void End(std::string_view name, std::string_view address, Outcome outcome, TimePoint now);

  // The delay an attempt on a name with this many failures across addresses waits.
  std::chrono::milliseconds DelayFor(int nameFailures) const;

 private:
  static std::string Fold(std::string_view name);
  static std::string PairKey(const std::string& name, std::string_view address);

  ServicesOptions::SignInLimits limits;
  std::mutex mutex;
  AttemptTable byPair;
  AttemptTable byAddress;
  AttemptTable byName;
};

}  // namespace redline
