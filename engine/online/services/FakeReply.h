#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/client/ServiceFailure.h"
#include "online/services/LeaderboardEntry.h"
#include "online/services/PlayerServices.h"

namespace redline {

// How FakePlayerServices answers a call: now, after some frames, or when the test releases it;
// with success (loads give the fake's store, or the texts set here) or with a failure.
struct FakeReply {
  enum class Timing { Now, AfterFrames, Manual };

  Timing timing = Timing::Now;
  int frames = 0;
  std::optional<ServiceFailure> failure;
  std::optional<CloudTexts> texts;
  std::vector<LeaderboardEntry> entries;  // a leaderboard query's answer, cut to its limit

  static FakeReply Now() { return {}; }
  // Answered at the network pump of the frames-th frame from now (1: the next frame).
  static FakeReply AfterFrames(int frames) { return {Timing::AfterFrames, frames, std::nullopt, std::nullopt, {}}; }
  static FakeReply Manual() { return {Timing::Manual, 0, std::nullopt, std::nullopt, {}}; }

  FakeReply& Failing(FailureKind kind, std::string message) {
    failure = ServiceFailure{kind, std::move(message), 0, ""};
    return *this;
  }
  FakeReply& WithTexts(CloudTexts given) {
    texts = std::move(given);
    return *this;
  }
  FakeReply& WithEntries(std::vector<LeaderboardEntry> given) {
    entries = std::move(given);
    return *this;
  }
};

}  // namespace redline
