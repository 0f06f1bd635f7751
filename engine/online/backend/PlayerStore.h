#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/backend/Database.h"

namespace redline {

// Players: anonymous ones (no user name) and those with credentials. User names are unique
// without regard to case; only argon2id hash strings are kept, never passwords.
class PlayerStore {
 public:
  struct Credentials {
    std::string playerId;
    std::string passwordHash;
  };
  struct Profile {
    std::optional<std::string> userName;
    std::string displayName;
  };

  explicit PlayerStore(Database& db) : db(db) {}

  std::string CreateAnonymous(std::int64_t nowMs);
  // Nothing when the name is taken.
  std::optional<std::string> CreateWithCredentials(const std::string& userName, const std::string& hash, std::int64_t nowMs);
  enum class AttachResult { Attached, AlreadyNamed, NameTaken };
  AttachResult AttachCredentials(const std::string& playerId, const std::string& userName, const std::string& hash);
  bool NameExists(const std::string& userName);
  bool HasCredentials(const std::string& playerId);
  std::optional<Credentials> FindCredentials(const std::string& userName);
  void SetDisplayName(const std::string& playerId, const std::string& displayName);
  Profile Read(const std::string& playerId);

 private:
  Database& db;
};

}  // namespace redline
