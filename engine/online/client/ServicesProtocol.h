#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "online/client/HttpRequest.h"

namespace redline {

// The wire form of the player-services routes (engine/online/backend/README.md): builders of
// the request for each operation and readers of its answer. Requests that carry a password or
// a refresh token are marked sensitive so the transport wipes them after sending. Readers give
// nothing when an answer lacks what the route promises.
class ServicesProtocol {
 public:
  struct Session {
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
    std::int64_t accessExpiresInSeconds = 0;
    bool attached = false;  // sign-up only: the credentials went to the current anonymous player
  };
  struct ScoreEntry {
    std::string playerId;
    std::string displayName;
    double score = 0;
  };
  using Value = std::variant<std::int32_t, float, std::string>;

  static HttpRequest SignInAnonymously();
  static HttpRequest SignUp(const std::string& userName, const std::string& password, const std::string& bearer);
  static HttpRequest SignIn(const std::string& userName, const std::string& password);
  static HttpRequest Refresh(const std::string& refreshToken);
  static HttpRequest SignOut(const std::string& bearer);
  static HttpRequest SetDisplayName(const std::string& bearer, const std::string& displayName);
  static HttpRequest SaveEntries(const std::string& bearer, const std::map<std::string, Value>& entries);
  static HttpRequest LoadEntries(const std::string& bearer, const std::vector<std::string>& keys);
  static HttpRequest LoadAllEntries(const std::string& bearer);
  static HttpRequest SubmitScore(const std::string& bearer, const std::string& boardId, double score);
  static HttpRequest TopScores(const std::string& bearer, const std::string& boardId, int limit);

  static std::optional<Session> ReadSession(const nlohmann::json& answer);
  static std::optional<std::map<std::string, std::string>> ReadEntries(const nlohmann::json& answer);
  static std::optional<std::vector<ScoreEntry>> ReadScores(const nlohmann::json& answer);
  static std::optional<std::string> ReadDisplayName(const nlohmann::json& answer);
};

}  // namespace redline
