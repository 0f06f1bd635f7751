#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/backend/Database.h"
#include "online/backend/ServicesOptions.h"

namespace redline {

// One score per player and board. Ties rank the score reached first ahead, then by player id,
// so the order is stable.
class LeaderboardStore {
 public:
  struct Row {
    std::string playerId;
    std::string displayName;
    double score = 0;
  };

  explicit LeaderboardStore(Database& db) : db(db) {}

  // Records the score under the board's rule and returns the score now stored for the player.
  double Submit(const ServicesOptions::Leaderboard& board, const std::string& playerId, double score, std::int64_t nowMs);
  std::vector<Row> Top(const ServicesOptions::Leaderboard& board, int limit);

 private:
  Database& db;
};

}  // namespace redline
