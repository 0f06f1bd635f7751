#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "online/backend/Statement.h"

struct sqlite3;

namespace redline {

// The service's SQLite file, opened in WAL mode with the schema brought up to date. One
// connection serves every request thread: work runs inside Transact, which holds the connection
// exclusively; a work that throws is undone and its exception reaches its caller. Works that
// arrive while another transaction runs are committed together, each inside a savepoint of its
// own, so a burst of saves costs one commit rather than one each; Transact returns only after
// its work is committed. A write that finds the disk (or maxPages, when not 0) full throws
// StorageFull and leaves the database as it was.
class Database {
 public:
  explicit Database(const std::filesystem::path& file, std::uint32_t maxPages = 0);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  template <typename Work>
  auto Transact(Work&& work) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
      Run(std::function<void()>(std::ref(work)));
    } else {
      std::optional<Result> result;
      Run(std::function<void()>([&] { result.emplace(work()); }));
      return std::move(*result);
    }
  }

  // A cached prepared statement, reset and unbound. Only valid inside Transact.
  Statement& Prepare(std::string_view sql);

 private:
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
    bool done;
  };

  void Run(const std::function<void()>& work);  // rethrows what the work threw
  void RunBatch(std::vector<Job*>& batch);
  bool RunInSavepoint(Job& job);  // false when SQLite ended the whole transaction
  void Execute(const char* sql);
  void ResetStatements();
  void Begin();
  void Finish();   // ends reads still open, then commits
  void Abandon();  // ends reads still open, then rolls back if a transaction is open
  void AbandonQuietly();

  sqlite3* db = nullptr;
  std::mutex queueMutex;
  std::condition_variable batchDone;
  std::vector<Job*> queue;
  bool writing = false;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
};

}  // namespace redline
