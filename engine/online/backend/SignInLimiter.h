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
// a handful of tries per window. Memory stays bounded: expired windows are swept as it grows.
class SignInLimiter {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  explicit SignInLimiter(ServicesOptions::SignInLimits limits);

  bool IsBlocked(std::string_view name, std::string_view address, TimePoint now);
  void RecordFailure(std::string_view name, std::string_view address, TimePoint now);
  void RecordSuccess(std::string_view name);

 private:
  struct Window {
    TimePoint start;
    int failures = 0;
  };
  using Table = std::unordered_map<std::string, Window>;

  static std::string Fold(std::string_view name);
  bool Exceeded(Table& table, const std::string& key, int limit, TimePoint now);
  void Count(Table& table, const std::string& key, TimePoint now);

  ServicesOptions::SignInLimits limits;
  std::mutex mutex;
  Table byName;
  Table byAddress;
};

}  // namespace redline
