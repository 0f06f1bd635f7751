#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdEvent.h"
#include "ads/AdResults.h"

namespace redline {

// The ad network of test mode: it decides how each request ends and when, from a script,
// and keeps the toolkit's state (initialised, loaded per placement, the running show). Time
// is counted in frames (calls to Advance), never game time, so a time scale of 0 holds
// nothing up. Every answer comes out of a later Advance, never out of the request itself.
class TestModeAdProvider {
 public:
  using RequestId = std::uint64_t;

  // No failure: success. Frames: how many Advance calls later the answer comes (at least 1).
  struct InitializationOutcome {
    std::optional<AdInitializationError> failure = {};
    std::string message = {};
    int frames = 1;
  };
  struct LoadOutcome {
    std::optional<AdLoadError> failure = {};
    std::string message = {};
    int frames = 1;
  };
  // A failure comes startFrames later and leaves a loaded ad loaded. Otherwise the show
  // starts startFrames later (clicked at once when click is set) and completes completeFrames
  // after its start in the given state; with no completeFrames it runs until FinishShow.
  struct ShowOutcome {
    std::optional<AdShowError> failure = {};
    std::string message = {};
    int startFrames = 1;
    bool click = false;
    std::optional<int> completeFrames = 1;
    AdShowCompletionState state = AdShowCompletionState::Completed;
  };
  // The show between its accepted request and its completion.
  struct RunningShow {
    std::string placement = {};
    bool started = false;         // its start has been answered
    bool finishPending = false;   // its completion is on the way
  };

  // Placements a load or show may name; any other is an invalid argument.
  void AddPlacement(std::string placement);
  bool HasPlacement(std::string_view placement) const;

  // The next initialisation attempt's outcome (success after a frame when none is scripted).
  void ScriptInitialization(InitializationOutcome outcome);
  // Queued per placement: the next loads and shows of it, in order; then the defaults.
  void ScriptLoad(const std::string& placement, LoadOutcome outcome);
  void ScriptShow(const std::string& placement, ShowOutcome outcome);
  void SetDefaultLoad(LoadOutcome outcome) { defaultLoad_ = std::move(outcome); }
  // A window sets completeFrames to none here so shows last until its card finishes them.
  void SetDefaultShow(ShowOutcome outcome) { defaultShow_ = std::move(outcome); }

  // Requests. The first initialise request's game id and test flag win while an attempt is
  // running or after one succeeded; every request is answered once the attempt ends.
  void Initialize(RequestId request, const std::string& gameId, bool testMode);
  void Load(RequestId request, const std::string& placement);
  void Show(RequestId request, const std::string& placement);

  // One frame: the answers now due, in the order they were scheduled; the state they report
  // (initialised, loaded, started, finished) is applied as each comes out.
  std::vector<AdEvent> Advance();

  bool IsInitialized() const { return initialized_; }
  bool IsInitializing() const { return initializing_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  bool IsLoaded(std::string_view placement) const { return loaded_.count(std::string(placement)) > 0; }

  // The running show, for a window's card and for tests.
  const std::optional<RunningShow>& CurrentShow() const { return show_; }
  bool IsShowing() const { return show_.has_value(); }
  // The player clicked the started show: a click answer next frame. False when none runs.
  bool ClickShow();
  // The player finished or skipped the show: its completion next frame (after its start).
  // False when none runs or its completion is already on the way.
  bool FinishShow(AdShowCompletionState state);

  std::size_t PendingAnswers() const { return scheduled_.size(); }

 private:
  using Action = std::function<void(std::vector<AdEvent>&)>;
  struct Scheduled {
    std::int64_t due;
    std::uint64_t sequence;
    Action action;
  };
  void Schedule(int frames, Action action);
  void ScheduleAt(std::int64_t due, Action action);
  void FailLoad(RequestId request, const std::string& placement, AdLoadError error, std::string message, int frames);
  void FailShow(RequestId request, const std::string& placement, AdShowError error, std::string message, int frames);
  void CompleteShow(std::uint64_t serial, AdShowCompletionState state, std::vector<AdEvent>& out);
  template <class Outcome>
  static Outcome Next(std::map<std::string, std::deque<Outcome>>& scripts, const std::string& placement,
                      const Outcome& fallback);

  std::set<std::string> placements_;
  std::optional<InitializationOutcome> initializationScript_;
  std::map<std::string, std::deque<LoadOutcome>> loadScripts_;
  std::map<std::string, std::deque<ShowOutcome>> showScripts_;
  LoadOutcome defaultLoad_;
  ShowOutcome defaultShow_;

  bool initialized_ = false;
  bool initializing_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<RequestId> waitingForInitialization_;
  std::set<std::string> loaded_;

  std::optional<RunningShow> show_;
  RequestId showRequest_ = 0;
  std::uint64_t showSerial_ = 0;
  std::int64_t showStartDue_ = 0;

  std::int64_t frame_ = 0;
  std::uint64_t sequence_ = 0;
  std::vector<Scheduled> scheduled_;
};

}  // namespace redline
