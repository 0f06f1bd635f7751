#pragma once

#include <filesystem>
#include <optional>

#include "online/client/CachedSession.h"

namespace redline {

// The cached session file, "online-session.json" in the given directory (the device's data
// directory, beside the preferences but not in them). Written owner-only (0600) and atomically
// (a fresh temporary file, flushed, then renamed over the old one), so a crash leaves either the
// old session or the new one. A damaged or foreign file reads as no session.
class SessionCache {
 public:
  explicit SessionCache(std::filesystem::path directory);

  std::optional<CachedSession> Load() const;
  bool Save(const CachedSession& session) const;  // false when the file could not be written
  void Clear() const;

  const std::filesystem::path& File() const { return file; }

 private:
  std::filesystem::path directory;
  std::filesystem::path file;
};

}  // namespace redline
