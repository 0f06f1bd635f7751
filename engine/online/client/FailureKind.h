#pragma once

namespace redline {

// Why a player-services call failed. Authentication covers every refusal by the service (bad
// credentials, taken name, broken rules, too many attempts, an expired session, a refused
// value) and a sign-in already in progress; NotSignedIn is a call that needs a player made while
// nobody is signed in; the others are failures to get an answer at all.
enum class FailureKind {
  Authentication,
  Transport,
  Timeout,
  Server,
  NotInitialised,
  NotSignedIn,
};

const char* FailureKindName(FailureKind kind);

}  // namespace redline
