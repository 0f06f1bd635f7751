/*
 * Reads an address's count and adds to it under one lock, so simultaneous calls cannot both take
 * the last use; a refused call adds nothing.
 */
#include "online/backend/AddressQuota.h"

namespace redline {

AddressQuota::AddressQuota(int limit, std::chrono::seconds window, std::size_t tableEntries)
    : limit(limit), uses(window, tableEntries) {}

std::optional<std::chrono::seconds> AddressQuota::Take(const std::string& address, TimePoint now) {
  std::lock_guard lock(mutex);
  auto counts = uses.Read(address, now);
  if (counts.counted >= limit) return uses.RetryAfter(counts, now);
  uses.Add(address, now);
  return std::nullopt;
}

}  // namespace redline
