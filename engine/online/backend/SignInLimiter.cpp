#include "online/backend/SignInLimiter.h"

#include <algorithm>
#include <cctype>

namespace redline {

namespace {
// How long an attempt held back by attempts still running waits before it asks again: about
// one hash, so it goes as soon as those have been judged.
constexpr std::chrono::milliseconds RecheckAfter{20};
}  // namespace

SignInLimiter::SignInLimiter(ServicesOptions::SignInLimits limits)
    : limits(limits),
      byPair(limits.window, limits.tableEntries),
      byAddress(limits.window, limits.tableEntries),
      byName(limits.window, limits.tableEntries) {}

std::string SignInLimiter::Fold(std::string_view name) {
  std::string folded(name.substr(0, 64));
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

std::string SignInLimiter::PairKey(const std::string& name, std::string_view address) {
  return name + '\n' + std::string(address);
}

std::chrono::milliseconds SignInLimiter::DelayFor(int nameFailures) const {
  int over = nameFailures - limits.failuresBeforeDelay;
  if (over < 0) return std::chrono::milliseconds(0);
  auto delay = limits.firstDelay * (std::int64_t{1} << std::min(over, 20));
  return std::min(delay, limits.maxDelay);
}

SignInLimiter::Decision SignInLimiter::Begin(std::string_view name, std::string_view address, TimePoint now,
                                             std::chrono::milliseconds waited) {
  std::lock_guard lock(mutex);
  const std::string folded = Fold(name);
  const std::string pair = PairKey(folded, address);
  const std::string from(address);
  auto p = byPair.Read(pair, now);
  auto a = byAddress.Read(from, now);
  if (p.counted >= limits.failuresPerNameAndAddress) {
    return {Decision::Kind::Refused, {}, byPair.RetryAfter(p, now)};
  }
  if (a.counted >= limits.failuresPerAddress) {
    return {Decision::Kind::Refused, {}, byAddress.RetryAfter(a, now)};
  }
  if (p.counted + p.running >= limits.failuresPerNameAndAddress ||
      a.counted + a.running >= limits.failuresPerAddress) {
    return {Decision::Kind::Wait, RecheckAfter, {}};
  }
  auto delay = DelayFor(byName.Read(folded, now).counted);
  if (waited < delay) return {Decision::Kind::Wait, delay - waited, {}};
  byPair.Begin(pair, now);
  byAddress.Begin(from, now);
  byName.Begin(folded, now);
  return {};
}

void SignInLimiter::End(std::string_view name, std::string_view address, Outcome outcome, TimePoint now) {
  std::lock_guard lock(mutex);
  const std::string folded = Fold(name);
  const std::string pair = PairKey(folded, address);
  const bool failed = outcome == Outcome::Failed;
  byPair.End(pair, failed, now);
  byAddress.End(std::string(address), failed, now);
  byName.End(folded, failed, now);
  if (outcome == Outcome::Succeeded) {
    // The password is known here: this address starts afresh for the name, and the owner's
    // next sign-ins are no longer slowed by the strangers' failures.
    byPair.Clear(pair);
    byName.Clear(folded);
  }
}

}  // namespace redline
