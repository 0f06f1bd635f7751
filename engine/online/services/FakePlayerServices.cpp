/*
 * Simulates the player services in memory. An operation builds a FakeCall and passes it to Record,
 * which refuses it at once or picks its reply, stores an answer callback and appends the call to
 * calls. The callback holds the outcome, so playerId and store change when a call is answered, not
 * when it is made. Answering happens inside Record, in Pump after a count of frames, or through
 * Release, and goes through Answer in each case.
 */
#include "online/services/FakePlayerServices.h"

#include <algorithm>
#include <charconv>

#include "online/services/ServiceError.h"

namespace redline {

FakePlayerServices& FakePlayerServices::Install(Device& device) {
  return device.AddSystem(std::make_unique<FakePlayerServices>());
}

void FakePlayerServices::SetInitialised(bool initialised) {
  state = initialised ? InitialisationState::Initialised : InitialisationState::NotInitialised;
}

void FakePlayerServices::SetSignedIn(std::string id) { playerId = std::move(id); }

void FakePlayerServices::Script(FakeOperation operation, FakeReply reply) { scripts[operation] = std::move(reply); }

void FakePlayerServices::ScriptOnce(FakeOperation operation, FakeReply reply) { once[operation].push_back(std::move(reply)); }

// One-off replies are used up in the order they were queued, before the standing script; with
// neither, the call succeeds at once.
FakeReply FakePlayerServices::NextReply(FakeOperation operation) {
  auto& queued = once[operation];
  if (!queued.empty()) {
    FakeReply reply = std::move(queued.front());
    queued.pop_front();
    return reply;
  }
  auto found = scripts.find(operation);
  return found == scripts.end() ? FakeReply::Now() : found->second;
}

std::vector<const FakeCall*> FakePlayerServices::CallsOf(FakeOperation operation) const {
  std::vector<const FakeCall*> found;
  for (const auto& call : calls)
    if (call.operation == operation) found.push_back(&call);
  return found;
}

int FakePlayerServices::Count(FakeOperation operation) const { return static_cast<int>(CallsOf(operation).size()); }

std::vector<std::size_t> FakePlayerServices::Pending(FakeOperation operation) const {
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].operation == operation && !calls[i].answered) waiting.push_back(i);
  return waiting;
}

void FakePlayerServices::Release(std::size_t callIndex) { Answer(calls.at(callIndex), calls.at(callIndex).reply); }

void FakePlayerServices::Release(std::size_t callIndex, const FakeReply& reply) { Answer(calls.at(callIndex), reply); }

void FakePlayerServices::Answer(FakeCall& call, const FakeReply& reply) {
  if (call.answered) return;
  // Marked before the callback runs: if ending the task leads back here for the same call, the
  // second attempt returns above.
  call.answered = true;
  call.answer(reply);
}

void FakePlayerServices::Pump(Device&) {
  // Calls added while this loop answers others wait for the next Pump; otherwise an AfterFrames(1)
  // call made by a continuation could be answered in the frame it was made. Appending to a deque
  // leaves references to its elements valid, so call survives such additions.
  const std::size_t known = calls.size();
  for (std::size_t i = 0; i < known; ++i) {
    FakeCall& call = calls[i];
    if (call.answered || call.reply.timing != FakeReply::Timing::AfterFrames) continue;
    // AfterFrames(2) goes from 2 to 1 on the first Pump and stays open, then reaches 0 on the
    // second and is answered.
    if (--call.reply.frames <= 0) Answer(call, call.reply);
  }
}

std::string FakePlayerServices::TextOf(const CloudValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) {
    char text[32];
    // to_chars without a precision writes the shortest text that reads back to the same float and
    // ignores the locale: 0.2f gives "0.2" and 100.0f gives "100".
    auto end = std::to_chars(text, text + sizeof text, *f).ptr;
    return std::string(text, end);
  }
  return std::get<std::string>(value);
}

// Shared path of the recorded operations. succeed runs only for a reply without a failure and must
// complete the source itself; needsPlayer marks operations that are refused while playerId is
// empty.
template <class T, class Succeed>
Task<T> FakePlayerServices::Record(FakeCall call, bool needsPlayer, Succeed succeed) {
  std::optional<ServiceFailure> refusal;
  // Initialise is exempt, or it could never bring the fake out of NotInitialised. While the state
  // is Initialising, other calls pass this check.
  if (state == InitialisationState::NotInitialised && call.operation != FakeOperation::Initialise) {
    refusal = ServiceFailure{FailureKind::NotInitialised, "player services are not initialised", 0, ""};
  } else if (needsPlayer && playerId.empty()) {
    refusal = ServiceFailure{FailureKind::NotSignedIn, "nobody is signed in", 0, ""};
  }
  if (refusal) {
    // A refused call counts as answered, so Pending leaves it out and Answer never reaches for its
    // callback, which is unset. It also uses up no one-off reply.
    call.refused = call.answered = true;
    calls.push_back(std::move(call));
    return Task<T>::FromError(ServiceError::From(*refusal));
  }
  TaskCompletionSource<T> source;
  call.reply = NextReply(call.operation);
  call.answer = [this, operation = call.operation, source, succeed](const FakeReply& reply) mutable {
    if (reply.failure) {
      if (operation == FakeOperation::Initialise) state = InitialisationState::NotInitialised;
      return source.SetError(ServiceError::From(*reply.failure));
    }
    succeed(source, reply);
  };
  // Recorded before it is answered, so anything the answer sets off finds this call in place and
  // adds its own after it.
  calls.push_back(std::move(call));
  if (calls.back().reply.timing == FakeReply::Timing::Now) Answer(calls.back(), calls.back().reply);
  return source.GetTask();
}

Task<void> FakePlayerServices::Initialise() {
  if (state == InitialisationState::Initialised) return Task<void>::Completed();
  if (pendingInitialise && !pendingInitialise->IsDone()) return *pendingInitialise;
  state = InitialisationState::Initialising;
  FakeCall call;
  call.operation = FakeOperation::Initialise;
  pendingInitialise = Record<void>(std::move(call), false, [this](TaskCompletionSource<void>& source, const FakeReply&) {
    state = InitialisationState::Initialised;
    source.SetResult();
  });
  return *pendingInitialise;
}

Task<void> FakePlayerServices::SignInAnonymously() {
  if (IsSignedIn()) return Task<void>::Completed();
  if (pendingAnonymous && !pendingAnonymous->IsDone()) return *pendingAnonymous;
  FakeCall call;
  call.operation = FakeOperation::SignInAnonymously;
  auto task = Record<void>(std::move(call), false, [this](TaskCompletionSource<void>& source, const FakeReply&) {
    // The counter is shared with SignUp: the first anonymous player is "anonymous-1" and, after a
    // sign-out, a sign-up gives "player-2".
    playerId = "anonymous-" + std::to_string(++players);
    source.SetResult();
  });
  pendingAnonymous = task;
  return task;
}

Task<void> FakePlayerServices::SignUp(const std::string& userName, const std::string&) {
  FakeCall call;
  call.operation = FakeOperation::SignUp;
  call.text = userName;
  return Record<void>(std::move(call), false, [this](TaskCompletionSource<void>& source, const FakeReply&) {
    // Attaches to the anonymous player when there is one.
    if (playerId.empty()) playerId = "player-" + std::to_string(++players);
    source.SetResult();
  });
}

Task<void> FakePlayerServices::SignIn(const std::string& userName, const std::string&) {
  FakeCall call;
  call.operation = FakeOperation::SignIn;
  call.text = userName;
  return Record<void>(std::move(call), false, [this, userName](TaskCompletionSource<void>& source, const FakeReply&) {
    playerId = "named-" + userName;
    source.SetResult();
  });
}

void FakePlayerServices::SignOut(bool clearCredentials) {
  playerId.clear();
  if (clearCredentials) cachedPlayer.clear();
}

Task<std::string> FakePlayerServices::UpdateDisplayName(const std::string& displayName) {
  FakeCall call;
  call.operation = FakeOperation::UpdateDisplayName;
  call.text = displayName;
  return Record<std::string>(std::move(call), true, [displayName](TaskCompletionSource<std::string>& source, const FakeReply&) {
    source.SetResult(displayName);
  });
}

Task<void> FakePlayerServices::SaveEntries(const CloudEntries& entries) {
  FakeCall call;
  call.operation = FakeOperation::SaveEntries;
  call.entries = entries;
  return Record<void>(std::move(call), true, [this, entries](TaskCompletionSource<void>& source, const FakeReply&) {
    // Merges into the store when answered: keys not in this save keep their text, and of two
    // overlapping saves the one released last wins.
    for (const auto& [key, value] : entries) store[key] = TextOf(value);
    source.SetResult();
  });
}

Task<CloudTexts> FakePlayerServices::LoadEntries(const std::vector<std::string>& keys) {
  FakeCall call;
  call.operation = FakeOperation::LoadEntries;
  call.keys = keys;
  return Record<CloudTexts>(std::move(call), true, [this, keys](TaskCompletionSource<CloudTexts>& source, const FakeReply& reply) {
    // Scripted texts replace the store for this reply rather than adding to it. Requested keys
    // that are absent are left out of the result, not given as empty text.
    const CloudTexts& from = reply.texts ? *reply.texts : store;
    CloudTexts found;
    for (const auto& key : keys)
      if (auto it = from.find(key); it != from.end()) found[key] = it->second;
    source.SetResult(std::move(found));
  });
}

Task<CloudTexts> FakePlayerServices::LoadAllEntries() {
  FakeCall call;
  call.operation = FakeOperation::LoadAllEntries;
  return Record<CloudTexts>(std::move(call), true, [this](TaskCompletionSource<CloudTexts>& source, const FakeReply& reply) {
    source.SetResult(reply.texts ? *reply.texts : store);
  });
}

Task<double> FakePlayerServices::SubmitScore(const std::string& leaderboardId, double score) {
  FakeCall call;
  call.operation = FakeOperation::SubmitScore;
  call.text = leaderboardId;
  call.score = score;
  return Record<double>(std::move(call), true, [score](TaskCompletionSource<double>& source, const FakeReply&) {
    // The score is echoed and recorded, not placed on a board; TopScores answers from its reply's
    // entries alone.
    source.SetResult(score);
  });
}

Task<std::vector<LeaderboardEntry>> FakePlayerServices::TopScores(const std::string& leaderboardId, int limit) {
  FakeCall call;
  call.operation = FakeOperation::TopScores;
  call.text = leaderboardId;
  call.limit = limit;
  return Record<std::vector<LeaderboardEntry>>(
      std::move(call), true,
      [limit](TaskCompletionSource<std::vector<LeaderboardEntry>>& source, const FakeReply& reply) {
        std::vector<LeaderboardEntry> top = reply.entries;
        if (top.size() > static_cast<std::size_t>(std::max(0, limit))) top.resize(static_cast<std::size_t>(limit));
        source.SetResult(std::move(top));
      });
}

}  // namespace redline
