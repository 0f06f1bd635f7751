#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "online/backend/ServicesOptions.h"

namespace redline {

// Counts failed sign-ins per user name (case-folded) and per client address in fixed windows,
// so that guessing passwords for one account, or many accounts from one address, is slowed to
// a handful of tries per window. An attempt counts as a failure from the moment it starts, so
// parallel guesses cannot slip past the limit while their hashes run; a success takes its count
// back. Memory stays bounded: expired windows are swept as it grows.
class SignInLimiter {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  explicit SignInLimiter(ServicesOptions::SignInLimits limits);

  // False when the name or the address has used up its window; otherwise counts the attempt.
  bool TryBegin(std::string_view name, std::string_view address, TimePoint now);
  // The attempt succeeded: the name starts afresh and the address gets its attempt back.
  void Succeeded(std::string_view name, std::string_view address);
  // The attempt could not be judged (the service was busy): it does not count.
  void Refund(std::string_view name, std::string_view address);

 private:
  struct Window {
    TimePoint start;
    int failures = 0;
  };
  using Table = std::unordered_map<std::string, Window>;

  static std::string Fold(std::string_view name);
  bool Exceeded(Table& table, const std::string& key, int limit, TimePoint now);
  void Count(Table& table, const std::string& key, TimePoint now);
  static void Uncount(Table& table, const std::string& key);

  ServicesOptions::SignInLimits limits;
  std::mutex mutex;
  Table byName;
  Table byAddress;
};

}  // namespace redline
