#pragma once

struct sqlite3;

namespace redline {

// The service's tables, as an ordered list of migrations. PRAGMA user_version records how many
// have run; opening a file applies the missing ones in one transaction each. Append new
// migrations, never edit old ones.
class Schema {
 public:
  static void Apply(sqlite3* db);
  static int Version();
};

}  // namespace redline
