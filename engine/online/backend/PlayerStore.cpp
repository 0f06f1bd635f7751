/*
 * Reads and writes the players table, with each operation in its own transaction. The table's
 * constraints and the WHERE clauses decide who gets a name, so two requests racing for one are
 * settled by the database and not by an earlier lookup. A ConstraintViolation from a write that
 * sets a name is turned into an ordinary result for the caller.
 */
#include "online/backend/PlayerStore.h"

#include "online/backend/ConstraintViolation.h"
#include "online/backend/SecureToken.h"

namespace redline {

// The row gets neither user name nor password hash, and the display name falls back to the
// schema's empty default.
std::string PlayerStore::CreateAnonymous(std::int64_t nowMs) {
  std::string id = SecureToken::NewPlayerId();
  db.Transact([&] {
    db.Prepare("INSERT INTO players (id, created_at) VALUES (?1, ?2)").Bind(1, id).Bind(2, nowMs).Run();
  });
  return id;
}

// Takes a finished hash, so the slow hashing happens before the transaction opens.
std::optional<std::string> PlayerStore::CreateWithCredentials(const std::string& userName, const std::string& hash,
                                                              std::int64_t nowMs) {
  std::string id = SecureToken::NewPlayerId();
  try {
    db.Transact([&] {
      db.Prepare("INSERT INTO players (id, user_name, password_hash, created_at) VALUES (?1, ?2, ?3, ?4)")
          .Bind(1, id).Bind(2, userName).Bind(3, hash).Bind(4, nowMs).Run();
    });
  } catch (const ConstraintViolation&) {
    // The user_name column is UNIQUE with NOCASE, so "Ann" is refused once "ann" exists.
    return std::nullopt;
  }
  return id;
}

PlayerStore::AttachResult PlayerStore::AttachCredentials(const std::string& playerId, const std::string& userName,
                                                         const std::string& hash) {
  try {
    return db.Transact([&] {
      // The IS NULL test makes check and write one step: of two requests naming the same player,
      // the second changes no row and cannot overwrite the first one's credentials.
      auto& update = db.Prepare(
          "UPDATE players SET user_name = ?2, password_hash = ?3 WHERE id = ?1 AND user_name IS NULL");
      update.Bind(1, playerId).Bind(2, userName).Bind(3, hash).Run();
      return update.Changes() == 1 ? AttachResult::Attached : AttachResult::AlreadyNamed;
    });
  } catch (const ConstraintViolation&) {
    return AttachResult::NameTaken;
  }
}

// The answer can be outdated as soon as it is returned; it spares work but reserves nothing, so
// callers must still handle a taken name on the write.
bool PlayerStore::NameExists(const std::string& userName) {
  return db.Transact([&] { return db.Prepare("SELECT 1 FROM players WHERE user_name = ?1").Bind(1, userName).Step(); });
}

bool PlayerStore::HasCredentials(const std::string& playerId) {
  return db.Transact([&] {
    return db.Prepare("SELECT 1 FROM players WHERE id = ?1 AND user_name IS NOT NULL").Bind(1, playerId).Step();
  });
}

std::optional<PlayerStore::Credentials> PlayerStore::FindCredentials(const std::string& userName) {
  return db.Transact([&]() -> std::optional<Credentials> {
    // The comparison uses the column's NOCASE collation, so a name is found however its ASCII
    // letters are cased at sign-in.
    auto& query = db.Prepare("SELECT id, password_hash FROM players WHERE user_name = ?1 AND password_hash IS NOT NULL");
    if (!query.Bind(1, userName).Step()) return std::nullopt;
    return Credentials{query.Text(0), query.Text(1)};
  });
}

void PlayerStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  db.Transact([&] {
    db.Prepare("UPDATE players SET display_name = ?2 WHERE id = ?1").Bind(1, playerId).Bind(2, displayName).Run();
  });
}

PlayerStore::Profile PlayerStore::Read(const std::string& playerId) {
  return db.Transact([&] {
    auto& query = db.Prepare("SELECT user_name, display_name FROM players WHERE id = ?1");
    // An unknown id gives an empty profile, which looks the same as an anonymous player without a
    // display name.
    if (!query.Bind(1, playerId).Step()) return Profile{};
    return Profile{query.OptionalText(0), query.Text(1)};
  });
}

}  // namespace redline
