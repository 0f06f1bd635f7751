/*
 * Stands in for a real client behind the PlayerServices interface, so game code can call through
 * the reference from PlayerServices::Current() without first testing whether a client exists; the
 * state queries answer with constants.
 */
#pragma once

#include "online/services/PlayerServices.h"

namespace redline {

// What a device without a player-services client gets: never initialised, every call refused
// at once as not initialised, nobody ever signed in.
class UnconfiguredPlayerServices final : public PlayerServices {
 public:
  InitialisationState State() const override { return InitialisationState::NotInitialised; }
  Task<void> Initialise() override;
  bool IsSignedIn() const override { return false; }
  std::string CachedPlayerId() const override { return {}; }
  const std::string& PlayerId() const override { return noPlayer; }
  Task<void> SignInAnonymously() override;
  Task<void> SignUp(const std::string& userName, const std::string& password) override;
  Task<void> SignIn(const std::string& userName, const std::string& password) override;
  // Has no task to carry a failure, so it does nothing: there is no session to end, whichever flag
  // is passed.
  void SignOut(bool) override {}
  Task<std::string> UpdateDisplayName(const std::string& displayName) override;
  Task<void> SaveEntries(const CloudEntries& entries) override;
  Task<CloudTexts> LoadEntries(const std::vector<std::string>& keys) override;
  Task<CloudTexts> LoadAllEntries() override;
  Task<double> SubmitScore(const std::string& leaderboardId, double score) override;
  Task<std::vector<LeaderboardEntry>> TopScores(const std::string& leaderboardId, int limit) override;

 private:
  // Stays empty; a member because PlayerId() returns a reference, which would dangle if bound to a
  // temporary.
  std::string noPlayer;
};

}  // namespace redline
