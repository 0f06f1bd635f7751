#pragma once

#include <string>

namespace redline {

// One row of a leaderboard query; the display name is empty when the player set none.
struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  double score = 0;
};

}  // namespace redline
