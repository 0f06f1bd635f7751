#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "online/backend/AddressQuota.h"
#include "online/backend/ApiRequest.h"
#include "online/backend/Database.h"
#include "online/backend/EntryStore.h"
#include "online/backend/LeaderboardStore.h"
#include "online/backend/PasswordHasher.h"
#include "online/backend/PlayerStore.h"
#include "online/backend/ServicesOptions.h"
#include "online/backend/SessionStore.h"
#include "online/backend/SignInLimiter.h"

namespace redline {

// The service's operations, one method per route (the routes and their JSON are described in
// README.md beside this file). Each takes a parsed request and returns the JSON answer, or
// throws ApiError (or RetryLater, when a sign-in must wait). The acting player always comes from
// the bearer token.
class ServicesApi {
 public:
  ServicesApi(const ServicesOptions& options, Database& db);

  nlohmann::json SignInAnonymously(const ApiRequest& request);
  nlohmann::json SignUp(const ApiRequest& request);
  nlohmann::json SignIn(const ApiRequest& request);
  nlohmann::json Refresh(const ApiRequest& request);
  nlohmann::json SignOut(const ApiRequest& request);
  nlohmann::json ReadProfile(const ApiRequest& request);
  nlohmann::json SetDisplayName(const ApiRequest& request);
  nlohmann::json SaveEntries(const ApiRequest& request);
  nlohmann::json LoadEntries(const ApiRequest& request);
  nlohmann::json LoadAllEntries(const ApiRequest& request);
  nlohmann::json SubmitScore(const ApiRequest& request);
  nlohmann::json TopScores(const ApiRequest& request);

 private:
  std::int64_t NowMs() const;
  std::string RequirePlayer(const ApiRequest& request);
  nlohmann::json SessionAnswer(const SessionStore::Issued& issued) const;
  const ServicesOptions::Leaderboard& Board(const std::string& id) const;
  void TakeCreation(AddressQuota& quota, const std::string& address);

  const ServicesOptions& options;
  PlayerStore players;
  SessionStore sessions;
  EntryStore entries;
  LeaderboardStore scores;
  PasswordHasher hasher;
  SignInLimiter limiter;
  AddressQuota signUps;
  AddressQuota anonymous;
};

}  // namespace redline
