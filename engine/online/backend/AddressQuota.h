#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "online/backend/AttemptTable.h"

namespace redline {

// At most `limit` uses per client address in each window (sign-ups, new anonymous players).
// Thread-safe.
class AddressQuota {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  AddressQuota(int limit, std::chrono::seconds window, std::size_t tableEntries);

  // Takes one use; when none is left, returns the seconds until the window ends instead.
  std::optional<std::chrono::seconds> Take(const std::string& address, TimePoint now);

 private:
  int limit;
  std::mutex mutex;
  AttemptTable uses;
};

}  // namespace redline
