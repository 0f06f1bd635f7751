#include "online/backend/Database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "online/backend/Schema.h"
#include "online/backend/StorageFull.h"

namespace redline {

Database::Database(const std::filesystem::path& file, std::uint32_t maxPages) {
  int status = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open the services database: " + std::string(sqlite3_errstr(status)));
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_extended_result_codes(db, 1);
  // The service is the file's only user: holding the lock for good saves two file-lock calls per
  // transaction, and set before WAL starts it also keeps the WAL index out of shared memory.
  Execute("PRAGMA locking_mode=EXCLUSIVE");
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  Execute("PRAGMA foreign_keys=ON");
  Schema::Apply(db);
  if (maxPages > 0) Execute(("PRAGMA max_page_count=" + std::to_string(maxPages)).c_str());
}

Database::~Database() {
  statements.clear();  // statements must be finalised before the connection closes
  sqlite3_close(db);
}

void Database::Execute(const char* sql) {
  char* message = nullptr;
  int status = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (status != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(status);
    sqlite3_free(message);
    if ((status & 0xFF) == SQLITE_FULL) throw StorageFull("sqlite: " + text);
    throw std::runtime_error("sqlite: " + text);
  }
}

void Database::ResetStatements() {
  for (auto& [sql, statement] : statements) statement->Reset();
}

void Database::Begin() { Prepare("BEGIN IMMEDIATE").Run(); }

void Database::Finish() {
  ResetStatements();
  Prepare("COMMIT").Run();
}

void Database::Abandon() {
  ResetStatements();
  // SQLite ends the transaction itself after some errors (a full disk among them).
  if (!sqlite3_get_autocommit(db)) Prepare("ROLLBACK").Run();
}

Statement& Database::Prepare(std::string_view sql) {
  auto found = statements.find(std::string(sql));
  if (found == statements.end()) {
    found = statements.emplace(std::string(sql), std::make_unique<Statement>(db, sql)).first;
  }
  return found->second->Reset();
}

}  // namespace redline
