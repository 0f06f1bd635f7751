/*
 * Wraps one prepared SQLite statement and turns its error codes into exceptions. A reused
 * statement goes through Reset, the Bind calls, then Step for each row or Run to the end; columns
 * are read while Step has returned true. SQLite numbers parameters from 1 and columns from 0.
 */
#include "online/backend/Statement.h"

#include <sqlite3.h>

#include <stdexcept>

#include "online/backend/ConstraintViolation.h"
#include "online/backend/StorageFull.h"

namespace redline {

Statement::Statement(sqlite3* db, std::string_view sql) : db(db) {
  // If this throws, the destructor does not run, but SQLite leaves the handle null on failure, so
  // nothing leaks.
  Check(sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
}

Statement::~Statement() { sqlite3_finalize(statement); }

void Statement::Check(int status) const {
  if (status != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errstr(status));
}

Statement& Statement::Reset() {
  // SQLite refuses new bindings on a statement in mid-run, so this precedes Bind. Its status only
  // repeats the last Step's error. Cleared parameters read as NULL.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(statement, index, value));
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  Check(sqlite3_bind_double(statement, index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
  Check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  Check(sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(sqlite3_bind_null(statement, index));
  return *this;
}

bool Statement::Step() {
  int status = sqlite3_step(statement);
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  int code = sqlite3_extended_errcode(db);
  sqlite3_reset(statement);
  // The low byte is the primary code: a unique violation, 2067, masks to 19, SQLITE_CONSTRAINT.
  if ((code & 0xFF) == SQLITE_CONSTRAINT) throw ConstraintViolation();
  std::string message = std::string("sqlite: ") + sqlite3_errmsg(db) + " (" + sqlite3_errstr(code) + ")";
  if ((code & 0xFF) == SQLITE_FULL) throw StorageFull(message);
  throw std::runtime_error(message);
}

void Statement::Run() {
  while (Step()) {
  }
}

// Counts for the connection's latest completed write, so read it before another statement runs.
int Statement::Changes() const { return sqlite3_changes(db); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }

double Statement::Real(int column) const { return sqlite3_column_double(statement, column); }

std::string Statement::Text(int column) const {
  // The text call must precede the byte count, as it may convert the value and change its length.
  // NULL becomes an empty string; OptionalText keeps the two apart.
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::optional<std::string> Statement::OptionalText(int column) const {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
  return Text(column);
}

}  // namespace redline
