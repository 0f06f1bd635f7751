#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/Device.h"
#include "online/services/FakeCall.h"
#include "online/services/FakeReply.h"
#include "online/services/PlayerServices.h"

namespace redline {

// A scripted player-services client for unit tests. Each operation answers as scripted (now,
// after N frames, or when released, succeeding or failing); every call is recorded. Calls
// refused by the real client before sending (not initialised, nobody signed in) fail at once
// here too. Successful saves write a store of texts (formatted as the backend does) that loads
// answer from unless a reply carries its own texts.
class FakePlayerServices final : public PlayerServices {
 public:
  static FakePlayerServices& Install(Device& device);

  // --- script ---
  void SetInitialised(bool initialised);
  void SetSignedIn(std::string playerId);  // empty: nobody signed in
  // The player of a session left by an earlier run; a sign-out that clears credentials forgets it.
  void SetCachedPlayer(std::string player) { cachedPlayer = std::move(player); }
  // The reply for every later call of the operation (a queued one-off reply goes first).
  void Script(FakeOperation operation, FakeReply reply);
  void ScriptOnce(FakeOperation operation, FakeReply reply);
  CloudTexts& Store() { return store; }

  // --- what happened ---
  const std::deque<FakeCall>& Calls() const { return calls; }
  std::vector<const FakeCall*> CallsOf(FakeOperation operation) const;
  int Count(FakeOperation operation) const;
  // Calls of the operation not answered yet (refused ones excluded).
  std::vector<std::size_t> Pending(FakeOperation operation) const;
  // Answers a waiting call with its scripted outcome, or with another one; in any order.
  void Release(std::size_t callIndex);
  void Release(std::size_t callIndex, const FakeReply& reply);

  // --- PlayerServices ---
  InitialisationState State() const override { return state; }
  Task<void> Initialise() override;
  bool IsSignedIn() const override { return !playerId.empty(); }
  const std::string& PlayerId() const override { return playerId; }
  std::string CachedPlayerId() const override { return cachedPlayer; }
  Task<void> SignInAnonymously() override;
  Task<void> SignUp(const std::string& userName, const std::string& password) override;
  Task<void> SignIn(const std::string& userName, const std::string& password) override;
  void SignOut(bool clearCredentials) override;
  Task<std::string> UpdateDisplayName(const std::string& displayName) override;
  Task<void> SaveEntries(const CloudEntries& entries) override;
  Task<CloudTexts> LoadEntries(const std::vector<std::string>& keys) override;
  Task<CloudTexts> LoadAllEntries() override;
  Task<double> SubmitScore(const std::string& leaderboardId, double score) override;
  Task<std::vector<LeaderboardEntry>> TopScores(const std::string& leaderboardId, int limit) override;

  void Pump(Device&) override;

  // The text the backend gives back for a value.
  static std::string TextOf(const CloudValue& value);

 private:
  template <class T, class Succeed>
  Task<T> Record(FakeCall call, bool needsPlayer, Succeed succeed);
  FakeReply NextReply(FakeOperation operation);
  void Answer(FakeCall& call, const FakeReply& reply);

  InitialisationState state = InitialisationState::Initialised;
  std::string playerId;
  std::string cachedPlayer;
  std::map<FakeOperation, FakeReply> scripts;
  std::map<FakeOperation, std::deque<FakeReply>> once;
  std::deque<FakeCall> calls;
  CloudTexts store;
  std::optional<Task<void>> pendingInitialise;
  std::optional<Task<void>> pendingAnonymous;
  int players = 0;
};

}  // namespace redline
