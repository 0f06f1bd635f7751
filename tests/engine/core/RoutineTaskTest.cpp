// Timed routines, delayed calls by name, tasks and static events.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/Routine.h"
#include "core/StaticEvent.h"
#include "core/Task.h"
#include "harness/Harness.h"
#include "CoreTestComponents.h"

namespace redline::testing {
namespace {

// Frames of 0.1 s make waits easy to count: a wait of 1 s is ten frames.
struct Fixture : DeviceFixture {
  Fixture() : DeviceFixture(0.1f) {}
  Recorder* r = nullptr;

  void SetUp() override { r = &AddRecorder("r"); }
  // Returns how many frames were stepped before the line appeared. The check comes before each
  // step, so a line that is already there gives 0; -1 means it did not appear in time.
  int FramesUntil(const std::string& line, int max = 100) {
    for (int i = 0; i < max; ++i) {
      if (j.Has(line)) return i;
      h.Step();
    }
    return -1;
  }
};

// The coroutine keeps the journal by reference across its wait, so the journal must stay valid
// until the routine ends.
Routine Waits(Journal& j, float seconds) {
  j.Add("start");
  co_await WaitSeconds{seconds};
  j.Add("after wait");
}

TEST_F(Fixture, StartingARoutineRunsItToItsFirstWait) {
  With([&] { r->StartRoutine(Waits(j, 0.25f)); });
  // No frame has been stepped, so this line can only come from inside StartRoutine.
  EXPECT_TRUE(j.Has("start"));
  EXPECT_FALSE(j.Has("after wait"));
}

struct WaitCase {
  float seconds;
  int frames;  // frames stepped (0.1 s each) until the routine goes on
};

class GameTimeWaits : public Fixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(GameTimeWaits, ResumeOnTheFirstFrameAtOrPastTheTimeAndNeverInTheSameFrame) {
  With([&] { r->StartRoutine(Waits(j, GetParam().seconds)); });
  // StartRoutine has already run up to the wait, so the count starts at the wait itself.
  EXPECT_EQ(FramesUntil("after wait"), GetParam().frames);
}

// Game time reaches 0.1, 0.2 and 0.3 after one, two and three frames, so a wait of 0.25 s ends on
// the third. Zero and negative waits still cost one frame.
INSTANTIATE_TEST_SUITE_P(Table, GameTimeWaits,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{-1.0f, 1}, WaitCase{0.1f, 1},
                                           WaitCase{0.25f, 3}, WaitCase{1.0f, 10}));

// Writes one line in each of three frames and then ends, so the count tells how long the routine
// was allowed to run.
Routine Frames(Journal& j) {
  for (int i = 0; i < 3; ++i) {
    co_await NextFrame{};
    j.Add("frame");
  }
}

Routine RealWait(Journal& j) {
  co_await WaitRealSeconds{0.3f};
  j.Add("real");
}

TEST_F(Fixture, AtTimeScaleZeroFrameAndRealTimeWaitsGoOnWhileGameTimeWaitsStandStill) {
  With([&] {
    Time::SetScale(0.0f);
    r->StartRoutine(Waits(j, 0.1f));
    r->StartRoutine(Frames(j));
    r->StartRoutine(RealWait(j));
    // Delayed calls count game time as well, so this one must stand still together with the first
    // routine.
    r->Invoke("Tick", 0.1f);
  });
  // Ten frames are about 1 s of real time, well past the 0.3 s wait.
  h.Step(10);
  EXPECT_EQ(j.Count("frame"), 3);
  EXPECT_TRUE(j.Has("real"));
  EXPECT_FALSE(j.Has("after wait"));
  EXPECT_FALSE(j.Has("r.tick"));
  With([&] { Time::SetScale(1.0f); });
  // With time running again, two frames bring 0.2 s, enough for both 0.1 s waits.
  h.Step(2);
  EXPECT_TRUE(j.Has("after wait"));
  EXPECT_TRUE(j.Has("r.tick"));
}

Routine Child(Journal& j) {
  j.Add("child start");
  co_await WaitSeconds{0.2f};
  j.Add("child end");
}

Routine Parent(Component& owner, Journal& j) {
  // StartRoutine runs the child up to its first wait before the parent is suspended, so "child
  // start" appears without a frame being stepped. Awaiting the returned handle resumes the parent
  // once the child has ended.
  co_await owner.StartRoutine(Child(j));
  j.Add("parent resumed");
}

TEST_F(Fixture, ARoutineAwaitingAnotherResumesWhenItEnds) {
  With([&] { r->StartRoutine(Parent(*r, j)); });
  EXPECT_TRUE(j.Has("child start"));
  FramesUntil("parent resumed");
  EXPECT_LT(j.IndexOf("child end"), j.IndexOf("parent resumed"));
}

TEST_F(Fixture, RoutinesStopOnDeactivationAndAreNotRestarted) {
  RoutineHandle handle = With([&] { return r->StartRoutine(Frames(j)); });
  h.Step();
  With([&] { r->Object().SetActive(false); });
  h.Step();
  With([&] { r->Object().SetActive(true); });
  h.Step(5);
  // The one line comes from the step before deactivation. The five frames after reactivation add
  // none, since the routine was ended and not merely paused.
  EXPECT_EQ(j.Count("frame"), 1);
  EXPECT_TRUE(handle.IsFinished());
  handle.Stop();  // safe on a finished routine
}

TEST_F(Fixture, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
  With([&] {
    r->StartRoutine(Frames(j));
    // Routines depend on the object being active, not on the component being enabled, so all three
    // lines still come.
    r->SetEnabled(false);
  });
  h.Step(4);
  EXPECT_EQ(j.Count("frame"), 3);
}

TEST_F(Fixture, StartingARoutineOnAnInactiveObjectLogsAnError) {
  With([&] {
    r->Object().SetActive(false);
    // A refused start still returns a usable handle, one that already counts as finished.
    EXPECT_TRUE(r->StartRoutine(Frames(j)).IsFinished());
  });
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "inactive"));
}

Routine Throws(Journal& j) {
  // Waiting first moves the throw into a later frame, where the engine resumes the routine, and
  // out of the StartRoutine call.
  co_await NextFrame{};
  j.Add("before throw");
  throw PlatformError("boom");
}

TEST_F(Fixture, AnErrorInARoutineIsLoggedWithItsClass) {
  With([&] { r->StartRoutine(Throws(j)); });
  h.Step(2);
  // The name in the message is the class of the component that started the routine, not its label.
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Error in Recorder.routine: boom"));
}

TEST_F(Fixture, DelayedCallsRepeatCancelAndDieWithTheirComponent) {
  With([&] {
    r->InvokeRepeating("Tick", 0.1f, 0.2f);
    EXPECT_TRUE(r->IsInvoking("Tick"));
  });
  h.Step(5);  // due at 0.1, 0.3, 0.5
  EXPECT_EQ(j.Count("r.tick"), 3);
  With([&] { r->CancelInvoke("Tick"); });
  h.Step(5);
  EXPECT_EQ(j.Count("r.tick"), 3);

  // Due after three frames, but the object is destroyed after one. The five frames that follow go
  // past the due time, and the count must stay at 3.
  With([&] { r->Invoke("Tick", 0.3f); });
  h.Step();
  With([&] { Objects::Destroy(r->Object()); });
  h.Step(5);
  EXPECT_EQ(j.Count("r.tick"), 3);
}

TEST_F(Fixture, InvokingAnUnknownNameWarns) {
  With([&] { r->Invoke("Nope", 0.0f); });
  // The name is looked up when Invoke is called, so the warning is there before any frame is
  // stepped.
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Warning, "Nope"));
}

// ---- tasks ----

Task<int> Doubled(Task<int> input) { co_return 2 * co_await input; }

TEST_F(Fixture, AwaitingAFinishedTaskContinuesAtOnce) {
  // The input is already complete, so the await does not suspend and the task ends inside this
  // call: 2 * 21 = 42.
  Task<int> t = With([&] { return Doubled(Task<int>::FromResult(21)); });
  ASSERT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 42);
}

TEST_F(Fixture, ContinuationsRunAtTheTaskStepOfALaterFrame) {
  TaskCompletionSource<int> source = With([] { return TaskCompletionSource<int>(); });
  Task<int> t = With([&] { return Doubled(source.GetTask()); });
  With([&] { source.SetResult(5); });
  EXPECT_FALSE(t.IsDone());  // continues at step 3, not inside SetResult
  h.Step();
  ASSERT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 10);
}

TEST_F(Fixture, ResultsPostedFromAnotherThreadArriveOnTheMainThread) {
  TaskCompletionSource<int> source = With([] { return TaskCompletionSource<int>(); });
  // The thread is joined before the check, so the result has certainly been posted and is only
  // waiting for the frame. The thread holds a copy of the source, and both copies share one state.
  std::thread([source] { source.PostResult(7); }).join();
  EXPECT_FALSE(source.IsDone());
  h.Step();
  EXPECT_TRUE(source.IsDone());
  EXPECT_EQ(source.GetTask().Result(), 7);
}

Task<void> FailLater(Task<int> input, Journal& j) {
  // A failed input throws again here, which ends this task with the same error and skips the next
  // line.
  co_await input;
  j.Add("not reached");
}

TEST_F(Fixture, FailuresTravelThroughAwaitsAndUnobservedOnesAreLoggedAsUnhandled) {
  TaskCompletionSource<int> source = With([] { return TaskCompletionSource<int>(); });
  // Nothing awaits this task, so RunTask is the last place where its failure can be seen; it is
  // logged under the component's class.
  With([&] { r->RunTask(FailLater(source.GetTask(), j)); });
  With([&] { source.SetError(std::make_exception_ptr(PlatformError("service down"))); });
  h.Step(2);
  EXPECT_FALSE(j.Has("not reached"));
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Unhandled error in Recorder: service down"));
}

class Awaiter : public Component {
  REDLINE_COMPONENT(Awaiter)
 public:
  // A member coroutine uses this after its await, so continuing it once the component is gone
  // would write to a dead object.
  Task<void> Wait(Task<int> t) {
    value = co_await t;
    JournalOf(GetDevice()).Add("continued");
  }
  int value = 0;
};

TEST_F(Fixture, ContinuationsOfADestroyedComponentAreDropped) {
  TaskCompletionSource<int> source = With([] { return TaskCompletionSource<int>(); });
  Awaiter* a = With([&] { return &Objects::Create("a").AddComponent<Awaiter>(); });
  With([&] {
    CurrentComponentScope scope(a);  // as if started from one of its callbacks
    a->RunTask(a->Wait(source.GetTask()));
    Objects::Destroy(a->Object());
  });
  // Destruction takes effect at the end of this frame, so the result below arrives when the
  // component no longer exists.
  h.Step();
  With([&] { source.SetResult(1); });
  h.Step(2);
  EXPECT_FALSE(j.Has("continued"));
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0);
}

TEST_F(Fixture, AMemberTaskBelongsToItsComponentNotToTheCallerWhoseCallbackStartedIt) {
  TaskCompletionSource<int> source = With([] { return TaskCompletionSource<int>(); });
  Awaiter* hub = With([&] { return &Objects::Create("hub").AddComponent<Awaiter>(); });
  With([&] {
    // The current component is r, but the task is a member of hub and run by hub. Destroying r
    // must therefore not drop it.
    CurrentComponentScope callerScope(r);  // the caller, e.g. a shop button, goes away
    hub->RunTask(hub->Wait(source.GetTask()));
    Objects::Destroy(r->Object());
  });
  h.Step();
  With([&] { source.SetResult(4); });
  h.Step(2);
  EXPECT_TRUE(j.Has("continued"));
  EXPECT_EQ(hub->value, 4);
}

TEST_F(Fixture, StaticEventsRaiseOverASnapshotAndDropDeadOwners) {
  StaticEvent<int> event;
  std::vector<std::string> calls;
  StaticEvent<int>::Id self = 0;
  With([&] {
    // The handler reads self by reference, because its id is only known once Subscribe has
    // returned; the first Raise comes after that.
    self = event.Subscribe([&](int v) {
      calls.push_back("self " + std::to_string(v));
      event.Unsubscribe(self);
      // Added while the event is being raised, so it misses this round and is first called by
      // Raise(2).
      event.Subscribe([&](int) { calls.push_back("late"); });
    });
    event.Subscribe(*r, [&](int) { calls.push_back("owned"); });
    event.Raise(1);
    Objects::Destroy(r->Object());
  });
  h.Step();
  With([&] { event.Raise(2); });
  // Round one calls "self" and "owned". Before round two the first has unsubscribed and the owner
  // of the second is destroyed, so only "late" is left.
  EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "owned", "late"}));
}

}  // namespace
}  // namespace redline::testing
