#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/services/FakeReply.h"
#include "online/services/PlayerServices.h"

namespace redline {

enum class FakeOperation {
  Initialise,
  SignInAnonymously,
  SignUp,
  SignIn,
  UpdateDisplayName,
  SaveEntries,
  LoadEntries,
  LoadAllEntries,
  SubmitScore,
  TopScores,
};

// One call that FakePlayerServices received, with what it was given (a save's entries are the
// snapshot taken at the call) and whether it has been answered.
struct FakeCall {
  FakeOperation operation = FakeOperation::Initialise;
  CloudEntries entries;            // SaveEntries
  std::vector<std::string> keys;   // LoadEntries
  std::string text;                // user name, display name or leaderboard id
  double score = 0;                // SubmitScore
  int limit = 0;                   // TopScores
  bool refused = false;            // failed at once: not initialised or nobody signed in
  bool answered = false;
  FakeReply reply;
  std::function<void(const FakeReply&)> answer;  // ends the call's task
};

}  // namespace redline
