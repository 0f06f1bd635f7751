#include "online/backend/Database.h"

#include <sqlite3.h>

#include <algorithm>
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

void Database::Run(const std::function<void()>& work) {
  Job mine{&work, nullptr, false};
  std::unique_lock lock(queueMutex);
  queue.push_back(&mine);
  while (!mine.done) {
    if (writing) {
      batchDone.wait(lock);
      continue;
    }
    // Not yet run and nobody writing: this job is still queued, so this thread commits the lot.
    writing = true;
    std::vector<Job*> batch;
    batch.swap(queue);
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    for (Job* job : batch) job->done = true;
    writing = false;
    batchDone.notify_all();
  }
  lock.unlock();
  if (mine.error) std::rethrow_exception(mine.error);
}

void Database::RunBatch(std::vector<Job*>& batch) {
  std::size_t next = 0;
  while (next < batch.size()) {
    std::size_t first = next;
    try {
      Begin();
    } catch (...) {
      for (std::size_t i = first; i < batch.size(); ++i) batch[i]->error = std::current_exception();
      return;
    }
    bool ended = false;
    if (batch.size() - first == 1) {
      try {
        (*batch[first]->work)();
      } catch (...) {
        batch[first]->error = std::current_exception();
        AbandonQuietly();
        return;
      }
      next = first + 1;
    } else {
      for (; next < batch.size() && !ended; ++next) ended = !RunInSavepoint(*batch[next]);
    }
    if (ended) {
      // SQLite rolled the whole transaction back (a full disk): the works before it are undone too.
      for (std::size_t i = first; i + 1 < next; ++i) {
        if (!batch[i]->error) batch[i]->error = batch[next - 1]->error;
      }
      continue;
    }
    try {
      Finish();
    } catch (...) {
      for (std::size_t i = first; i < next; ++i) {
        if (!batch[i]->error) batch[i]->error = std::current_exception();
      }
      AbandonQuietly();
    }
  }
}

bool Database::RunInSavepoint(Job& job) {
  try {
    Prepare("SAVEPOINT job").Run();
    (*job.work)();
    ResetStatements();
    Prepare("RELEASE job").Run();
  } catch (...) {
    job.error = std::current_exception();
    ResetStatements();
    if (sqlite3_get_autocommit(db)) return false;
    try {
      Prepare("ROLLBACK TO job").Run();
      Prepare("RELEASE job").Run();
    } catch (...) {
      AbandonQuietly();
      return false;
    }
  }
  return true;
}

void Database::ResetStatements() {
  for (auto& [sql, statement] : statements) statement->Reset();
}

void Database::Begin() { Prepare("BEGIN IMMEDIATE").Run(); }

void Database::Finish() {
  ResetStatements();
  Prepare("COMMIT").Run();
}

void Database::AbandonQuietly() {
  try {
    Abandon();
  } catch (...) {
    // The connection is past saving this transaction; the next BEGIN reports what is wrong.
  }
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
