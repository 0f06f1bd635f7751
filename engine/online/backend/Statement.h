#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace redline {

// One prepared SQLite statement. Values only ever enter through Bind, never through the SQL
// text. Parameters are numbered from 1 and columns from 0, as in SQLite.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Clears the previous run and its bindings; returns itself for chaining.
  Statement& Reset();
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);

  bool Step();  // true while a row is available
  void Run();   // steps to completion
  int Changes() const;

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;

 private:
  void Check(int status) const;

  sqlite3* db;
  sqlite3_stmt* statement = nullptr;
};

}  // namespace redline
