/*
 * Keeps one score row per board and player in SQLite and ranks those rows. Submit writes with an
 * upsert whose conflict clause carries the board's rule, then reads the row back in the same
 * transaction, so the caller learns what stands, not what was sent. Top reads the ranking joined
 * with the players' display names. The updated_at that Submit writes is the first tie-breaker in
 * Top, so a change to either statement affects the other.
 */
#include "online/backend/LeaderboardStore.h"

namespace redline {

double LeaderboardStore::Submit(const ServicesOptions::Leaderboard& board, const std::string& playerId, double score,
                                std::int64_t nowMs) {
  // The rule picks among fixed statement texts; the board id itself is always a bound value.
  const char* sql =
      !board.keepBest ? "INSERT INTO scores (board, player_id, score, updated_at) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at"
      : board.descending
          ? "INSERT INTO scores (board, player_id, score, updated_at) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at "
            "WHERE excluded.score > scores.score"
          : "INSERT INTO scores (board, player_id, score, updated_at) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at "
            "WHERE excluded.score < scores.score";
  // With keepBest and descending set, a stored 900 and a submitted 850 fail the WHERE, so the row
  // stays and 900 is returned. An equal score fails the strict comparison too, which keeps the
  // earlier updated_at and with it the player's place among ties.
  return db.Transact([&] {
    db.Prepare(sql).Bind(1, board.id).Bind(2, playerId).Bind(3, score).Bind(4, nowMs).Run();
    // A row exists by now, because the upsert either inserted one or met one in conflict.
    auto& stored = db.Prepare("SELECT score FROM scores WHERE board = ?1 AND player_id = ?2");
    stored.Bind(1, board.id).Bind(2, playerId).Step();
    return stored.Real(0);
  });
}

std::vector<LeaderboardStore::Row> LeaderboardStore::Top(const ServicesOptions::Leaderboard& board, int limit) {
  // A sort direction cannot be a bound value, hence two texts.
  const char* sql = board.descending
                        ? "SELECT s.player_id, p.display_name, s.score FROM scores s JOIN players p ON p.id = s.player_id "
                          "WHERE s.board = ?1 ORDER BY s.score DESC, s.updated_at ASC, s.player_id ASC LIMIT ?2"
                        : "SELECT s.player_id, p.display_name, s.score FROM scores s JOIN players p ON p.id = s.player_id "
                          "WHERE s.board = ?1 ORDER BY s.score ASC, s.updated_at ASC, s.player_id ASC LIMIT ?2";
  return db.Transact([&] {
    std::vector<Row> rows;
    auto& query = db.Prepare(sql);
    // SQLite takes a negative LIMIT as no limit at all, so the caller must check the range first,
    // as ServicesApi::TopScores does.
    query.Bind(1, board.id).Bind(2, static_cast<std::int64_t>(limit));
    while (query.Step()) rows.push_back(Row{query.Text(0), query.Text(1), query.Real(2)});
    return rows;
  });
}

}  // namespace redline
