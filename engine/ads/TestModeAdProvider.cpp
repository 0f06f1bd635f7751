/*
 * Simulates an ad network on a frame counter. Each request becomes an action due on a later frame,
 * and Advance runs the due actions, which change the state and write the events. Load and Show
 * succeed only after initialization has completed and for a placement added beforehand, and Show
 * also needs a loaded ad and no other show in progress. Outcomes come from scripts queued per
 * placement, or from a default once those run out.
 */
#include "ads/TestModeAdProvider.h"

#include <algorithm>

namespace redline {
namespace {

constexpr const char* kNotInitialized = "The ad toolkit is not initialised";
constexpr const char* kScriptedFailure = "Scripted failure";

std::string UnknownPlacement(const std::string& placement) { return "Unknown placement '" + placement + "'"; }

std::string OrDefault(std::string message) { return message.empty() ? kScriptedFailure : message; }

}  // namespace

void TestModeAdProvider::AddPlacement(std::string placement) { placements_.insert(std::move(placement)); }

bool TestModeAdProvider::HasPlacement(std::string_view placement) const {
  return placements_.count(std::string(placement)) > 0;
}

// There is a single slot, so a second script replaces one not yet used, unlike the queues for
// loads and shows.
void TestModeAdProvider::ScriptInitialization(InitializationOutcome outcome) {
  initializationScript_ = std::move(outcome);
}

void TestModeAdProvider::ScriptLoad(const std::string& placement, LoadOutcome outcome) {
  loadScripts_[placement].push_back(std::move(outcome));
}

void TestModeAdProvider::ScriptShow(const std::string& placement, ShowOutcome outcome) {
  showScripts_[placement].push_back(std::move(outcome));
}

// Uses up scripts in the order they were added. A placement whose queue has run empty stays in the
// map, hence the second check before the fallback.
template <class Outcome>
Outcome TestModeAdProvider::Next(std::map<std::string, std::deque<Outcome>>& scripts, const std::string& placement,
                                 const Outcome& fallback) {
  auto it = scripts.find(placement);
  if (it == scripts.end() || it->second.empty()) return fallback;
  Outcome next = std::move(it->second.front());
  it->second.pop_front();
  return next;
}

// Zero or negative delays count as one frame: at frame 10, a delay of 0 is due at frame 11. No
// answer can come out in the frame that asked for it.
void TestModeAdProvider::Schedule(int frames, Action action) {
  ScheduleAt(frame_ + std::max(1, frames), std::move(action));
}

void TestModeAdProvider::ScheduleAt(std::int64_t due, Action action) {
  // The rising sequence number settles the order of actions due on the same frame.
  scheduled_.push_back({std::max(due, frame_ + 1), ++sequence_, std::move(action)});
}

void TestModeAdProvider::Initialize(RequestId request, const std::string& gameId, bool testMode) {
  // Once initialized, a further call just succeeds on the next frame. Its game id and test mode
  // are ignored, and a pending script stays unused.
  if (initialized_) {
    Schedule(1, [request](std::vector<AdEvent>& out) {
      out.push_back({.request = request, .kind = AdEvent::Kind::InitializationComplete});
    });
    return;
  }
  // Requests made while one is under way wait here and all get its outcome. Only the first one's
  // game id and test mode are stored.
  waitingForInitialization_.push_back(request);
  if (initializing_) return;

  initializing_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  InitializationOutcome outcome = initializationScript_.value_or(InitializationOutcome{});
  initializationScript_.reset();
  // An empty id overrides the script's result but keeps its delay, and the script is used up all
  // the same.
  if (gameId.empty()) {
    outcome.failure = AdInitializationError::InvalidArgument;
    outcome.message = "The game id is empty";
  }
  Schedule(outcome.frames, [this, outcome](std::vector<AdEvent>& out) {
    // The state changes only when the answer is due, so a Load before that is still refused. After
    // a failure both flags are false, and a later Initialize can try again.
    initializing_ = false;
    initialized_ = !outcome.failure;
    const std::vector<RequestId> waiting = std::move(waitingForInitialization_);
    waitingForInitialization_.clear();
    for (RequestId r : waiting) {
      if (outcome.failure) {
        out.push_back({.request = r,
                       .kind = AdEvent::Kind::InitializationFailed,
                       .initializationError = *outcome.failure,
                       .message = OrDefault(outcome.message)});
      } else {
        out.push_back({.request = r, .kind = AdEvent::Kind::InitializationComplete});
      }
    }
  });
}

void TestModeAdProvider::FailLoad(RequestId request, const std::string& placement, AdLoadError error,
                                  std::string message, int frames) {
  // The lambda captures copies, because it runs after the caller's strings may be gone.
  Schedule(frames, [request, placement, error, message = std::move(message)](std::vector<AdEvent>& out) {
    out.push_back({.request = request,
                   .kind = AdEvent::Kind::LoadFailed,
                   .placement = placement,
                   .loadError = error,
                   .message = message});
  });
}

void TestModeAdProvider::Load(RequestId request, const std::string& placement) {
  // Refusals come before the script is read, so a refused load doesn't use one up.
  if (!initialized_) return FailLoad(request, placement, AdLoadError::InitializeFailed, kNotInitialized, 1);
  if (!HasPlacement(placement))
    return FailLoad(request, placement, AdLoadError::InvalidArgument, UnknownPlacement(placement), 1);

  // Chosen at request time, so scripts follow the order of the requests even if their delays make
  // the answers arrive in another order.
  const LoadOutcome outcome = Next(loadScripts_, placement, defaultLoad_);
  Schedule(outcome.frames, [this, request, placement, outcome](std::vector<AdEvent>& out) {
    if (outcome.failure) {
      // A failed load also removes an ad that an earlier load had left ready.
      loaded_.erase(placement);
      out.push_back({.request = request,
                     .kind = AdEvent::Kind::LoadFailed,
                     .placement = placement,
                     .loadError = *outcome.failure,
                     .message = OrDefault(outcome.message)});
      return;
    }
    loaded_.insert(placement);
    out.push_back({.request = request, .kind = AdEvent::Kind::Loaded, .placement = placement});
  });
}

void TestModeAdProvider::FailShow(RequestId request, const std::string& placement, AdShowError error,
                                  std::string message, int frames) {
  Schedule(frames, [request, placement, error, message = std::move(message)](std::vector<AdEvent>& out) {
    out.push_back({.request = request,
                   .kind = AdEvent::Kind::ShowFailure,
                   .placement = placement,
                   .showError = error,
                   .message = message});
  });
}

void TestModeAdProvider::Show(RequestId request, const std::string& placement) {
  // Every refusal is decided here, so nothing can fail once a show has been accepted.
  if (!initialized_) return FailShow(request, placement, AdShowError::NotInitialized, kNotInitialized, 1);
  if (!HasPlacement(placement))
    return FailShow(request, placement, AdShowError::InvalidArgument, UnknownPlacement(placement), 1);
  // An accepted show blocks others from this point on, even before it has started.
  if (show_) return FailShow(request, placement, AdShowError::AlreadyShowing, "Another ad is showing", 1);
  if (!IsLoaded(placement))
    return FailShow(request, placement, AdShowError::NotReady, "No ad is loaded for '" + placement + "'", 1);

  const ShowOutcome outcome = Next(showScripts_, placement, defaultShow_);
  // A scripted failure returns before the loaded ad is taken, so the placement can be shown again
  // without another load.
  if (outcome.failure)
    return FailShow(request, placement, *outcome.failure, OrDefault(outcome.message), outcome.startFrames);

  // The accepted show takes the loaded ad; a load asked for meanwhile fills the placement again.
  loaded_.erase(placement);
  // Identifies this show, so that an action scheduled for it can't act on a later one.
  const std::uint64_t serial = ++showSerial_;
  // A script with its own completion time marks the finish as pending from the outset, which makes
  // FinishShow refuse.
  show_ = RunningShow{.placement = placement, .started = false, .finishPending = outcome.completeFrames.has_value()};
  showRequest_ = request;
  // Remembered so that FinishShow can't end the show before it starts. At frame 5, a delay of 0
  // gives 6.
  showStartDue_ = frame_ + std::max(1, outcome.startFrames);
  ScheduleAt(showStartDue_, [this, serial, request, placement, outcome](std::vector<AdEvent>& out) {
    if (!show_ || showSerial_ != serial) return;
    show_->started = true;
    out.push_back({.request = request, .kind = AdEvent::Kind::ShowStart, .placement = placement});
    if (outcome.click) out.push_back({.request = request, .kind = AdEvent::Kind::ShowClick, .placement = placement});
    // The completion delay counts from the start, not from the request: asked at frame 5 with a
    // start delay of 2 and a completion delay of 3, the show starts at 7 and completes at 10.
    // Without a completion delay it runs until FinishShow.
    if (outcome.completeFrames) {
      Schedule(*outcome.completeFrames,
               [this, serial, state = outcome.state](std::vector<AdEvent>& o) { CompleteShow(serial, state, o); });
    }
  });
}

void TestModeAdProvider::CompleteShow(std::uint64_t serial, AdShowCompletionState state, std::vector<AdEvent>& out) {
  if (!show_ || showSerial_ != serial) return;
  out.push_back({.request = showRequest_,
                 .kind = AdEvent::Kind::ShowComplete,
                 .placement = show_->placement,
                 .completionState = state});
  // Cleared before the event reaches any listener, so a completion callback can already ask for
  // the next show.
  show_.reset();
}

// Returns true when a click has been scheduled for the next frame, which is possible only between
// the start and the completion.
bool TestModeAdProvider::ClickShow() {
  if (!show_ || !show_->started) return false;
  Schedule(1, [this, serial = showSerial_](std::vector<AdEvent>& out) {
    // The show may complete before the click is due, or earlier in the same frame, and then the
    // click is dropped.
    if (!show_ || showSerial_ != serial) return;
    out.push_back({.request = showRequest_, .kind = AdEvent::Kind::ShowClick, .placement = show_->placement});
  });
  return true;
}

// Ends a show that has no completion scheduled, and returns false on a second call. Called at
// frame 5 for a show due to start at 8, it schedules the completion for 8, behind the start
// because of its higher sequence number.
bool TestModeAdProvider::FinishShow(AdShowCompletionState state) {
  if (!show_ || show_->finishPending) return false;
  show_->finishPending = true;
  // Not before its start, which was scheduled first and so comes out first.
  ScheduleAt(std::max(frame_ + 1, showStartDue_),
             [this, serial = showSerial_, state](std::vector<AdEvent>& out) { CompleteShow(serial, state, out); });
  return true;
}

std::vector<AdEvent> TestModeAdProvider::Advance() {
  // The frame moves first, so an action scheduled with a delay of 1 comes out of the very next
  // call.
  ++frame_;
  std::vector<Scheduled> due;
  std::vector<Scheduled> later;
  // Due actions are taken out before any of them runs, since a starting show schedules its
  // completion into the same list.
  for (Scheduled& s : scheduled_) (s.due <= frame_ ? due : later).push_back(std::move(s));
  scheduled_ = std::move(later);
  // Sequence numbers are unique, so the order is fully determined although std::sort isn't stable.
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  std::vector<AdEvent> out;
  for (Scheduled& s : due) s.action(out);
  return out;
}

}  // namespace redline
