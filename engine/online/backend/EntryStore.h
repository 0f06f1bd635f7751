#pragma once

#include <map>
#include <string>
#include <vector>

#include "online/backend/Database.h"

namespace redline {

// Each player's cloud key-value entries, kept in the text form in which they are given back
// (see ValueText) together with the type they were saved with.
class EntryStore {
 public:
  struct Entry {
    std::string key;
    std::string type;  // "int", "float" or "text"
    std::string text;
  };

  EntryStore(Database& db, std::size_t perPlayer) : db(db), perPlayer(perPlayer) {}

  // Overwrites the given keys in one transaction; false (and nothing written) when the player
  // would then hold more entries than allowed.
  bool Save(const std::string& playerId, const std::vector<Entry>& entries);
  std::map<std::string, std::string> Load(const std::string& playerId, const std::vector<std::string>& keys);
  std::map<std::string, std::string> LoadAll(const std::string& playerId);

 private:
  Database& db;
  std::size_t perPlayer;
};

}  // namespace redline
