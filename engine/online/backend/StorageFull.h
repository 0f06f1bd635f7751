#pragma once

#include <stdexcept>
#include <string>

namespace redline {

// SQLite could not write: the disk, or the database's configured size, is full. The message is
// SQLite's own, for the log; clients get only the "storage_full" kind.
class StorageFull : public std::runtime_error {
 public:
  explicit StorageFull(const std::string& sqliteMessage) : std::runtime_error(sqliteMessage) {}
};

}  // namespace redline
