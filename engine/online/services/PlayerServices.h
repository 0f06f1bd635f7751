#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/DeviceSystem.h"
#include "core/Task.h"
#include "online/services/LeaderboardEntry.h"

namespace redline {

enum class InitialisationState { NotInitialised, Initialising, Initialised };

// A typed value for the cloud store; it comes back as text (CloudTexts): integers as integer
// text, floats as the shortest text that reads back to the same float with ".", texts unchanged.
using CloudValue = std::variant<std::int32_t, float, std::string>;
using CloudEntries = std::map<std::string, CloudValue>;
using CloudTexts = std::map<std::string, std::string>;

// The player-services client of a device: accounts, the signed-in player's cloud key-value
// store and leaderboards. Game code reaches it with PlayerServices::Current().
//
// Every asynchronous call gives a task that always ends, on the main thread at the task step:
// with its value, or failing with a ServiceError subclass (AuthenticationError for every
// refusal by the service; TransportError, ServiceTimeoutError, ServerError, NotInitialisedError,
// NotSignedInError otherwise). A call refused before anything is sent (not initialised, nobody
// signed in) gives a task that has already failed, so awaiting it continues at once. Calls made
// while initialising wait for the initialisation and then proceed.
class PlayerServices : public DeviceSystem {
 public:
  // The current device's client; one that fails every call as not initialised when the device
  // has none installed.
  static PlayerServices& Current();

  virtual InitialisationState State() const = 0;
  // Needs no network: reads the configuration and the cached session. A call while initialising
  // joins the pending one; when initialised it succeeds at once.
  virtual Task<void> Initialise() = 0;

  virtual bool IsSignedIn() const = 0;
  // The signed-in player's id; empty when nobody is signed in.
  virtual const std::string& PlayerId() const = 0;
  // The player of the session an earlier run left, which the next anonymous sign-in resumes;
  // empty when there is none (a new device, or after a sign-out that cleared it).
  virtual std::string CachedPlayerId() const = 0;

  // Resumes the cached session if there is one, else makes a new anonymous player. Joins a
  // pending anonymous sign-in; succeeds at once when someone is signed in. Fails as an
  // authentication error while a sign-in with name and password is in progress.
  virtual Task<void> SignInAnonymously() = 0;
  // While an anonymous player is signed in, sign-up attaches the name and password to that
  // player (its cloud entries and scores stay); otherwise it makes a new player. Sign-in
  // switches the session to the named player. Either fails as an authentication error while
  // another sign-in is in progress. The password is never kept.
  virtual Task<void> SignUp(const std::string& userName, const std::string& password) = 0;
  virtual Task<void> SignIn(const std::string& userName, const std::string& password) = 0;
  // Nobody is signed in afterwards. With clearCredentials the cached session is deleted (and
  // revoked); without, the next anonymous sign-in resumes it.
  virtual void SignOut(bool clearCredentials) = 0;

  // Sets the signed-in player's display name; gives the name as stored.
  virtual Task<std::string> UpdateDisplayName(const std::string& displayName) = 0;

  // Overwrites the given keys of the signed-in player's entries (all or nothing).
  virtual Task<void> SaveEntries(const CloudEntries& entries) = 0;
  // The keys found among those asked for; missing keys are absent.
  virtual Task<CloudTexts> LoadEntries(const std::vector<std::string>& keys) = 0;
  virtual Task<CloudTexts> LoadAllEntries() = 0;

  // Submits a score for the signed-in player; gives the score the board keeps.
  virtual Task<double> SubmitScore(const std::string& leaderboardId, double score) = 0;
  // The best entries in the board's order, at most limit of them.
  virtual Task<std::vector<LeaderboardEntry>> TopScores(const std::string& leaderboardId, int limit) = 0;
};

}  // namespace redline
