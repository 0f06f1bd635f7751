#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/client/HttpClient.h"
#include "online/client/ServicesProtocol.h"
#include "online/client/SessionCache.h"
#include "online/services/PlayerServices.h"

namespace redline {

// The player-services client that talks to the backend over HTTP(S). Answers arrive on the
// transport's worker thread and are posted to the device's main thread, where the tasks end
// at step 3 of a later frame. Initialise completes at the next network pump.
//
// The session lives in memory; its refresh token and player id (never the password) are cached
// in the device's data directory so that the next anonymous sign-in resumes the same player.
// The access token is refreshed before it runs out; a call waiting for that refresh fails when
// the session changes meanwhile, so it never reaches another player. A sign-out while a sign-in
// is on its way fails that sign-in; a session it brings back is kept for the cache or revoked.
class HttpPlayerServices final : public PlayerServices {
 public:
  struct Options {
    std::string baseUrl;                   // https anywhere; plain http to loopback only
    std::filesystem::path cacheDirectory;  // the cached session's folder; empty: none kept
    std::chrono::milliseconds timeout{10000};
  };

  HttpPlayerServices(Device& device, Options options);
  ~HttpPlayerServices() override;

  // Adds a client to the device's systems; PlayerServices::Current() then finds it.
  static HttpPlayerServices& Install(Device& device, Options options);

  InitialisationState State() const override { return state; }
  Task<void> Initialise() override;
  bool IsSignedIn() const override { return session.has_value(); }
  const std::string& PlayerId() const override;
  std::string CachedPlayerId() const override;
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
  void Shutdown(Device&) override;

 private:
  struct Session {
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
    std::chrono::steady_clock::time_point refreshAfter;
  };
  using Answered = std::function<void(const HttpResult&)>;
  using Failed = std::function<void(const ServiceFailure&)>;
  using Checked = std::function<void(const std::optional<ServiceFailure>&)>;

  template <class T, class Start>
  Task<T> Begin(Start start);
  void AfterInitialise(std::function<void()> proceed, Failed fail);
  void FinishInitialise();

  void Send(HttpRequest request, Answered answered);
  // Runs next once the access token is fresh (refreshing it first when due), or with why not.
  void WithFreshAccess(Checked next);
  void SendAuthorised(std::function<HttpRequest(const std::string& bearer)> make, Answered answered);

  void ResumeOrCreate(const TaskCompletionSource<void>& source, std::uint64_t generation);
  void CreateAnonymous(const TaskCompletionSource<void>& source, std::uint64_t generation);
  // Ends one anonymous sign-in (a second end, after a sign-out, is ignored).
  void EndAnonymous(TaskCompletionSource<void> source, const std::optional<ServiceFailure>& failure);
  Task<void> SignInWithName(bool signUp, const std::string& userName, const std::string& password);
  // Takes a session won by a sign-in started in the given generation; the failure when a
  // sign-out came in between.
  std::optional<ServiceFailure> FinishSignIn(std::uint64_t startedIn, const ServicesProtocol::Session& won);
  void Adopt(const ServicesProtocol::Session& won);
  // A session nobody wants any more: kept as the cached one when it is that player's fresh
  // token, revoked otherwise.
  void Abandon(const ServicesProtocol::Session& lost);

  Options options;
  std::weak_ptr<detail::TaskRunner> runner;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::optional<SessionCache> cache;
  std::unique_ptr<HttpClient> client;

  InitialisationState state = InitialisationState::NotInitialised;
  std::optional<TaskCompletionSource<void>> initialising;
  std::vector<std::pair<std::function<void()>, Failed>> waitingForInitialise;

  std::optional<Session> session;
  std::optional<TaskCompletionSource<void>> anonymousPending;
  std::optional<TaskCompletionSource<void>> namedPending;
  bool refreshing = false;
  std::vector<Checked> waitingForRefresh;
  std::uint64_t generation = 0;  // changes with every sign-out and every new session
  std::string noPlayer;
};

}  // namespace redline
