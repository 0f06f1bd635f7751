/*
 * Issues, checks, rotates and revokes session tokens against the sessions table, with an in-memory
 * map in front of the lookup. Issue and Refresh create tokens and store their digests; PlayerFor
 * answers from the map and goes to the database only on a miss, then fills the map. cacheMutex may
 * be taken inside a transaction, but no transaction starts while it is held, which keeps the lock
 * order one way.
 */
#include "online/backend/SessionStore.h"

#include "online/backend/SecureToken.h"

namespace redline {

namespace {
constexpr std::size_t CacheLimit = 100000;  // past this the cache starts again from empty
}

SessionStore::Issued SessionStore::NewTokens(const std::string& playerId, std::int64_t nowMs) const {
  return Issued{playerId, SecureToken::NewToken(), SecureToken::NewToken(), nowMs + accessLifetimeMs,
                nowMs + refreshLifetimeMs};
}

// Clearing a full cache loses no session: PlayerFor finds the row again and puts it back.
void SessionStore::Remember(const std::string& digest, const std::string& playerId, std::int64_t expiresMs) {
  std::lock_guard lock(cacheMutex);
  if (cache.size() >= CacheLimit) cache.clear();
  cache[digest] = Cached{playerId, expiresMs};
}

void SessionStore::Forget(const std::vector<std::string>& digests) {
  std::lock_guard lock(cacheMutex);
  for (const auto& digest : digests) cache.erase(digest);
}

SessionStore::Issued SessionStore::Issue(const std::string& playerId, std::int64_t nowMs) {
  Issued issued = NewTokens(playerId, nowMs);
  std::string accessDigest = SecureToken::Digest(issued.accessToken);
  std::string refreshDigest = SecureToken::Digest(issued.refreshToken);
  std::vector<std::string> dropped;
  db.Transact([&] {
    auto& expired = db.Prepare(
        "DELETE FROM sessions WHERE player_id = ?1 AND refresh_expires <= ?2 RETURNING access_hash");
    expired.Bind(1, playerId).Bind(2, nowMs);
    while (expired.Step()) dropped.push_back(expired.Text(0));
    db.Prepare(
          "INSERT INTO sessions (player_id, access_hash, access_expires, refresh_hash, refresh_expires, created_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, playerId)
        .BindBlob(2, accessDigest)
        .Bind(3, issued.accessExpiresMs)
        .BindBlob(4, refreshDigest)
        .Bind(5, issued.refreshExpiresMs)
        .Bind(6, nowMs)
        .Run();
    // Runs after the insert so that the new session counts: with perPlayer 16 and 16 live rows
    // there are now 17, and the oldest goes. The id settles ties between rows created in the same
    // millisecond.
    auto& surplus = db.Prepare(
        "DELETE FROM sessions WHERE player_id = ?1 AND id NOT IN "
        "(SELECT id FROM sessions WHERE player_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2) "
        "RETURNING access_hash");
    surplus.Bind(1, playerId).Bind(2, static_cast<std::int64_t>(perPlayer));
    while (surplus.Step()) dropped.push_back(surplus.Text(0));
    Forget(dropped);
  });
  Remember(accessDigest, playerId, issued.accessExpiresMs);  // nobody holds the token before we return
  return issued;
}

std::optional<std::string> SessionStore::PlayerFor(const std::string& accessToken, std::int64_t nowMs) {
  std::string digest = SecureToken::Digest(accessToken);
  {
    // The block releases the lock before Transact, because Remember below takes the same
    // non-recursive mutex.
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(digest);
    if (found != cache.end()) {
      // Strictly later, as in the SQL below: a token expiring exactly at nowMs is refused on
      // either path.
      if (found->second.expiresMs > nowMs) return found->second.playerId;
      cache.erase(found);
      return std::nullopt;
    }
  }
  // Cache changes happen inside the transactions, so a revocation cannot slip between this
  // read and its caching.
  return db.Transact([&]() -> std::optional<std::string> {
    auto& query = db.Prepare("SELECT player_id, access_expires FROM sessions WHERE access_hash = ?1 AND access_expires > ?2");
    if (!query.BindBlob(1, digest).Bind(2, nowMs).Step()) return std::nullopt;
    Remember(digest, query.Text(0), query.Int(1));
    return query.Text(0);
  });
}

// Two calls with one refresh token cannot both win: the first replaces refresh_hash in the row, so
// the second finds nothing and returns nullopt.
std::optional<SessionStore::Issued> SessionStore::Refresh(const std::string& refreshToken, std::int64_t nowMs) {
  auto issued = db.Transact([&]() -> std::optional<Issued> {
    auto& query = db.Prepare(
        "SELECT id, player_id, access_hash FROM sessions WHERE refresh_hash = ?1 AND refresh_expires > ?2");
    if (!query.BindBlob(1, SecureToken::Digest(refreshToken)).Bind(2, nowMs).Step()) return std::nullopt;
    std::int64_t id = query.Int(0);
    Issued fresh = NewTokens(query.Text(1), nowMs);
    // The old access token must leave the cache here, or PlayerFor would accept it until its
    // expiry even though the row no longer holds it.
    Forget({query.Text(2)});
    db.Prepare(
          "UPDATE sessions SET access_hash = ?2, access_expires = ?3, refresh_hash = ?4, refresh_expires = ?5 "
          "WHERE id = ?1")
        .Bind(1, id)
        .BindBlob(2, SecureToken::Digest(fresh.accessToken))
        .Bind(3, fresh.accessExpiresMs)
        .BindBlob(4, SecureToken::Digest(fresh.refreshToken))
        .Bind(5, fresh.refreshExpiresMs)
        .Run();
    return fresh;
  });
  if (!issued) return std::nullopt;
  Remember(SecureToken::Digest(issued->accessToken), issued->playerId, issued->accessExpiresMs);
  return issued;
}

// Deletes the whole row, so the refresh token ends with the access token; an unknown token deletes
// nothing and raises no error.
void SessionStore::Revoke(const std::string& accessToken) {
  std::string digest = SecureToken::Digest(accessToken);
  db.Transact([&] {
    db.Prepare("DELETE FROM sessions WHERE access_hash = ?1").BindBlob(1, digest).Run();
    Forget({digest});
  });
}

}  // namespace redline
