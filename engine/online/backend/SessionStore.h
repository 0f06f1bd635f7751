#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "online/backend/Database.h"

namespace redline {

// Sessions: an access token for requests and a refresh token for renewing it, both random
// 256-bit values handed out once; only their digests are stored. Refreshing rotates both, so a
// refresh token works once. Each player keeps at most a fixed number of sessions, newest first.
// Access digests are cached in memory so that checking a request's token needs no database
// work; every path that ends or rotates a session evicts its digest from the cache.
class SessionStore {
 public:
  struct Issued {
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
    std::int64_t accessExpiresMs = 0;
    std::int64_t refreshExpiresMs = 0;
  };

  SessionStore(Database& db, std::int64_t accessLifetimeMs, std::int64_t refreshLifetimeMs, std::size_t perPlayer)
      : db(db), accessLifetimeMs(accessLifetimeMs), refreshLifetimeMs(refreshLifetimeMs), perPlayer(perPlayer) {}

  Issued Issue(const std::string& playerId, std::int64_t nowMs);
  std::optional<std::string> PlayerFor(const std::string& accessToken, std::int64_t nowMs);
  std::optional<Issued> Refresh(const std::string& refreshToken, std::int64_t nowMs);
  void Revoke(const std::string& accessToken);

 private:
  struct Cached {
    std::string playerId;
    std::int64_t expiresMs = 0;
  };

  Issued NewTokens(const std::string& playerId, std::int64_t nowMs) const;
  void Remember(const std::string& digest, const std::string& playerId, std::int64_t expiresMs);
  void Forget(const std::vector<std::string>& digests);

  Database& db;
  std::int64_t accessLifetimeMs;
  std::int64_t refreshLifetimeMs;
  std::size_t perPlayer;
  std::mutex cacheMutex;
  std::unordered_map<std::string, Cached> cache;  // access digest -> session
};

}  // namespace redline
