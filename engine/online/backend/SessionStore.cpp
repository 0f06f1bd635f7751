#include "online/backend/SessionStore.h"

#include "online/backend/SecureToken.h"

namespace redline {

SessionStore::Issued SessionStore::NewTokens(const std::string& playerId, std::int64_t nowMs) const {
  return Issued{playerId, SecureToken::NewToken(), SecureToken::NewToken(), nowMs + accessLifetimeMs,
                nowMs + refreshLifetimeMs};
}

SessionStore::Issued SessionStore::Issue(const std::string& playerId, std::int64_t nowMs) {
  Issued issued = NewTokens(playerId, nowMs);
  db.Transact([&] {
    db.Prepare("DELETE FROM sessions WHERE player_id = ?1 AND refresh_expires <= ?2").Bind(1, playerId).Bind(2, nowMs).Run();
    db.Prepare(
          "INSERT INTO sessions (player_id, access_hash, access_expires, refresh_hash, refresh_expires, created_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, playerId)
        .BindBlob(2, SecureToken::Digest(issued.accessToken))
        .Bind(3, issued.accessExpiresMs)
        .BindBlob(4, SecureToken::Digest(issued.refreshToken))
        .Bind(5, issued.refreshExpiresMs)
        .Bind(6, nowMs)
        .Run();
    db.Prepare(
          "DELETE FROM sessions WHERE player_id = ?1 AND id NOT IN "
          "(SELECT id FROM sessions WHERE player_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2)")
        .Bind(1, playerId)
        .Bind(2, static_cast<std::int64_t>(perPlayer))
        .Run();
  });
  return issued;
}

std::optional<std::string> SessionStore::PlayerFor(const std::string& accessToken, std::int64_t nowMs) {
  return db.Transact([&]() -> std::optional<std::string> {
    auto& query = db.Prepare("SELECT player_id FROM sessions WHERE access_hash = ?1 AND access_expires > ?2");
    if (!query.BindBlob(1, SecureToken::Digest(accessToken)).Bind(2, nowMs).Step()) return std::nullopt;
    return query.Text(0);
  });
}

std::optional<SessionStore::Issued> SessionStore::Refresh(const std::string& refreshToken, std::int64_t nowMs) {
  return db.Transact([&]() -> std::optional<Issued> {
    auto& query = db.Prepare("SELECT id, player_id FROM sessions WHERE refresh_hash = ?1 AND refresh_expires > ?2");
    if (!query.BindBlob(1, SecureToken::Digest(refreshToken)).Bind(2, nowMs).Step()) return std::nullopt;
    std::int64_t id = query.Int(0);
    Issued issued = NewTokens(query.Text(1), nowMs);
    db.Prepare(
          "UPDATE sessions SET access_hash = ?2, access_expires = ?3, refresh_hash = ?4, refresh_expires = ?5 "
          "WHERE id = ?1")
        .Bind(1, id)
        .BindBlob(2, SecureToken::Digest(issued.accessToken))
        .Bind(3, issued.accessExpiresMs)
        .BindBlob(4, SecureToken::Digest(issued.refreshToken))
        .Bind(5, issued.refreshExpiresMs)
        .Run();
    return issued;
  });
}

void SessionStore::Revoke(const std::string& accessToken) {
  db.Transact([&] {
    db.Prepare("DELETE FROM sessions WHERE access_hash = ?1").BindBlob(1, SecureToken::Digest(accessToken)).Run();
  });
}

}  // namespace redline
