/*
 * Stores each player's key and value entries, with every operation in one Database transaction.
 * Save is all or nothing: it writes first and counts afterwards, and going over the limit throws
 * OverLimit, which makes Transact roll back before Save turns it into false. Other errors pass
 * through to the caller.
 */
#include "online/backend/EntryStore.h"

#include <stdexcept>

namespace redline {

namespace {
// Thrown inside the transaction so that it rolls back.
struct OverLimit {};
}  // namespace

bool EntryStore::Save(const std::string& playerId, const std::vector<Entry>& entries) {
  try {
    db.Transact([&] {
      auto& upsert = db.Prepare(
          "INSERT INTO entries (player_id, key, type, value) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (player_id, key) DO UPDATE SET type = excluded.type, value = excluded.value");
      for (const auto& entry : entries) {
        // A key repeated in one batch ends with its last value.
        upsert.Reset().Bind(1, playerId).Bind(2, entry.key).Bind(3, entry.type).Bind(4, entry.text).Run();
      }
      auto& count = db.Prepare("SELECT COUNT(*) FROM entries WHERE player_id = ?1");
      count.Bind(1, playerId).Step();
      // Counting after the upserts means overwritten keys are not counted twice: with a limit of
      // 10 and 9 stored, one overwrite plus one new key fits, but two new keys undo the whole
      // batch.
      if (static_cast<std::size_t>(count.Int(0)) > perPlayer) throw OverLimit{};
    });
  } catch (const OverLimit&) {
    return false;
  }
  return true;
}

std::map<std::string, std::string> EntryStore::Load(const std::string& playerId, const std::vector<std::string>& keys) {
  return db.Transact([&] {
    std::map<std::string, std::string> found;
    auto& query = db.Prepare("SELECT value FROM entries WHERE player_id = ?1 AND key = ?2");
    for (const auto& key : keys) {
      // A key with no row is left out of the result, so callers can tell it from an empty value.
      if (query.Reset().Bind(1, playerId).Bind(2, key).Step()) found[key] = query.Text(0);
    }
    return found;
  });
}

std::map<std::string, std::string> EntryStore::LoadAll(const std::string& playerId) {
  return db.Transact([&] {
    std::map<std::string, std::string> found;
    auto& query = db.Prepare("SELECT key, value FROM entries WHERE player_id = ?1");
    query.Bind(1, playerId);
    while (query.Step()) found[query.Text(0)] = query.Text(1);
    return found;
  });
}

}  // namespace redline
