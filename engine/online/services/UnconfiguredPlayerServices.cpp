/*
 * Answers every task-returning call through one helper, which gives a task already failed as not
 * initialised. Arguments are ignored, nothing is sent and no state changes, so the calls may come
 * in any order.
 */
#include "online/services/UnconfiguredPlayerServices.h"

#include "online/services/ServiceError.h"

namespace redline {

namespace {

// T appears only in the return type and cannot be deduced, so each caller names its own result
// type.
template <class T>
Task<T> Refused() {
  return Task<T>::FromError(ServiceError::From(FailureKind::NotInitialised, "no player-services client on this device"));
}

}  // namespace

// Initialise is refused as well, so State() stays NotInitialised however often it is called.
Task<void> UnconfiguredPlayerServices::Initialise() { return Refused<void>(); }
Task<void> UnconfiguredPlayerServices::SignInAnonymously() { return Refused<void>(); }
Task<void> UnconfiguredPlayerServices::SignUp(const std::string&, const std::string&) { return Refused<void>(); }
Task<void> UnconfiguredPlayerServices::SignIn(const std::string&, const std::string&) { return Refused<void>(); }
Task<std::string> UnconfiguredPlayerServices::UpdateDisplayName(const std::string&) { return Refused<std::string>(); }
Task<void> UnconfiguredPlayerServices::SaveEntries(const CloudEntries&) { return Refused<void>(); }
Task<CloudTexts> UnconfiguredPlayerServices::LoadEntries(const std::vector<std::string>&) { return Refused<CloudTexts>(); }
Task<CloudTexts> UnconfiguredPlayerServices::LoadAllEntries() { return Refused<CloudTexts>(); }
Task<double> UnconfiguredPlayerServices::SubmitScore(const std::string&, double) { return Refused<double>(); }
Task<std::vector<LeaderboardEntry>> UnconfiguredPlayerServices::TopScores(const std::string&, int) {
  return Refused<std::vector<LeaderboardEntry>>();
}

}  // namespace redline
