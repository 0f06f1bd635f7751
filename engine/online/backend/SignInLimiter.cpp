/*
 * Keeps two tables of fixed windows, one by folded name and one by address, behind one mutex.
 * TryBegin checks both and counts the attempt in both at its start. The caller later reports
 * Succeeded or Refund, or nothing, which leaves the attempt counted as a failure.
 */
#include "online/backend/SignInLimiter.h"

#include <cctype>

namespace redline {

namespace {
constexpr std::size_t SweepThreshold = 10000;
constexpr std::size_t HardCap = 100000;  // a flood of fresh names past this starts the table anew
}

SignInLimiter::SignInLimiter(ServicesOptions::SignInLimits limits) : limits(limits) {}

std::string SignInLimiter::Fold(std::string_view name) {
  std::string folded(name.substr(0, 64));
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

bool SignInLimiter::Exceeded(Table& table, const std::string& key, int limit, TimePoint now) {
  auto found = table.find(key);
  if (found == table.end()) return false;
  // A window is over at exactly its length: with 900 seconds, an attempt at second 900 starts a
  // new one.
  if (now - found->second.start >= limits.window) {
    table.erase(found);
    return false;
  }
  // With a limit of 5, five attempts bring failures to 5 and the sixth is refused; refused
  // attempts are not counted.
  return found->second.failures >= limit;
}

void SignInLimiter::Count(Table& table, const std::string& key, TimePoint now) {
  if (table.size() >= SweepThreshold) {
    std::erase_if(table, [&](const auto& item) { return now - item.second.start >= limits.window; });
    if (table.size() >= HardCap) table.clear();
  }
  auto [it, inserted] = table.try_emplace(key, Window{now, 0});
  if (!inserted && now - it->second.start >= limits.window) it->second = Window{now, 0};
  ++it->second.failures;
}

bool SignInLimiter::TryBegin(std::string_view name, std::string_view address, TimePoint now) {
  std::lock_guard lock(mutex);
  std::string folded = Fold(name);
  std::string from(address);
  bool nameBlocked = Exceeded(byName, folded, limits.failuresPerName, now);
  bool addressBlocked = Exceeded(byAddress, from, limits.failuresPerAddress, now);
  if (nameBlocked || addressBlocked) return false;
  Count(byName, folded, now);
  Count(byAddress, from, now);
  return true;
}

void SignInLimiter::Uncount(Table& table, const std::string& key) {
  auto found = table.find(key);
  // The entry may have been swept, or erased by another attempt's success, while this one ran; the
  // test keeps the count from going below zero.
  if (found != table.end() && found->second.failures > 0) --found->second.failures;
}

void SignInLimiter::Succeeded(std::string_view name, std::string_view address) {
  std::lock_guard lock(mutex);
  byName.erase(Fold(name));
  // The address gets back one attempt only: 10 earlier failures are still 10 after a success, so
  // one working account does not clear them.
  Uncount(byAddress, std::string(address));
}

void SignInLimiter::Refund(std::string_view name, std::string_view address) {
  std::lock_guard lock(mutex);
  Uncount(byName, Fold(name));
  Uncount(byAddress, std::string(address));
}

}  // namespace redline
