/*
 * Creates and upgrades the SQLite tables by running the migrations that a database file still
 * lacks. Apply compares the number stored in the file with the length of the list and runs the
 * entries in between, raising the number inside the same transaction as the tables. A file
 * therefore holds a migration together with its number, or neither.
 */
#include "online/backend/Schema.h"

#include <sqlite3.h>

#include <array>
#include <stdexcept>
#include <string>

namespace redline {

namespace {

// An entry's position is its version: index 0 takes a file from 0 to 1. The stores rely on details
// here: NOCASE on user_name makes names clash regardless of ASCII case, and the key (board,
// player_id) is the conflict target of the score upsert. SQLite acts on the REFERENCES clauses
// only on connections where foreign keys are switched on.
constexpr std::array<const char*, 1> Migrations = {
    // 1: players, sessions, cloud entries, leaderboard scores.
    R"sql(
    CREATE TABLE players (
      id            TEXT PRIMARY KEY,
      user_name     TEXT UNIQUE COLLATE NOCASE,
      password_hash TEXT,
      display_name  TEXT NOT NULL DEFAULT '',
      created_at    INTEGER NOT NULL
    );
    CREATE TABLE sessions (
      id              INTEGER PRIMARY KEY,
      player_id       TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
      access_hash     BLOB NOT NULL UNIQUE,
      access_expires  INTEGER NOT NULL,
      refresh_hash    BLOB NOT NULL UNIQUE,
      refresh_expires INTEGER NOT NULL,
      created_at      INTEGER NOT NULL
    );
    CREATE INDEX sessions_by_player ON sessions(player_id, created_at);
    CREATE TABLE entries (
      player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
      key       TEXT NOT NULL,
      type      TEXT NOT NULL,
      value     TEXT NOT NULL,
      PRIMARY KEY (player_id, key)
    ) WITHOUT ROWID;
    CREATE TABLE scores (
      board      TEXT NOT NULL,
      player_id  TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
      score      REAL NOT NULL,
      updated_at INTEGER NOT NULL,
      PRIMARY KEY (board, player_id)
    );
    CREATE INDEX scores_by_rank ON scores(board, score, updated_at);
    )sql",
};

void Run(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before it is freed, since SQLite allocated it and the exception
    // outlives it.
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error("schema migration failed: " + text);
  }
}

// A newly created database reports 0, which makes Apply start at the first migration.
int UserVersion(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  return version;
}

}  // namespace

int Schema::Version() { return static_cast<int>(Migrations.size()); }

void Schema::Apply(sqlite3* db) {
  int current = UserVersion(db);
  // Refuses a file with more migrations than this list knows, whose tables this code may not
  // match.
  if (current > Version()) throw std::runtime_error("the services database was written by a newer version");
  for (int next = current; next < Version(); ++next) {
    // IMMEDIATE takes the write lock at once, not at the first write.
    Run(db, "BEGIN IMMEDIATE");
    try {
      Run(db, Migrations[static_cast<std::size_t>(next)]);
      Run(db, "PRAGMA user_version = " + std::to_string(next + 1));
      Run(db, "COMMIT");
    } catch (...) {
      Run(db, "ROLLBACK");
      throw;
    }
  }
}

}  // namespace redline
