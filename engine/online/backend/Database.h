#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "online/backend/Statement.h"

struct sqlite3;

namespace redline {

// The service's SQLite file, opened in WAL mode with the schema brought up to date. One
// connection serves every request thread: work runs inside Transact, which holds the connection
// exclusively and commits, or rolls back when the work throws. A write that finds the disk (or
// maxPages, when not 0) full throws StorageFull and leaves the database as it was.
class Database {
 public:
  explicit Database(const std::filesystem::path& file, std::uint32_t maxPages = 0);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  template <typename Work>
  auto Transact(Work&& work) {
    std::lock_guard lock(mutex);
    Begin();
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        Finish();
      } else {
        auto result = work();
        Finish();
        return result;
      }
    } catch (...) {
      Abandon();
      throw;
    }
  }

  // A cached prepared statement, reset and unbound. Only valid inside Transact.
  Statement& Prepare(std::string_view sql);

 private:
  void Execute(const char* sql);
  void ResetStatements();
  void Begin();
  void Finish();   // ends reads still open, then commits
  void Abandon();  // ends reads still open, then rolls back

  sqlite3* db = nullptr;
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
};

}  // namespace redline
