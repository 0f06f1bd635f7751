// Frame order, lifecycle callbacks, destroy and error isolation of the engine core.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/TypeRegistry.h"
#include "harness/Harness.h"
#include "CoreTestComponents.h"

namespace redline::testing {
namespace {

// Writes one line per engine step into the same journal as the recorders, so the order between
// systems and component callbacks can be compared directly.
class OrderSystem : public DeviceSystem {
 public:
  void UpdateInput(Device& d) override { JournalOf(d).Add("sys.input"); }
  void SimulatePhysics(Device& d, float) override { JournalOf(d).Add("sys.physics"); }
  void Pump(Device& d) override { JournalOf(d).Add("sys.pump"); }
  void DispatchUi(Device& d) override { JournalOf(d).Add("sys.ui"); }
  void Send(Device& d) override { JournalOf(d).Add("sys.send"); }
  void Render(Device& d) override { JournalOf(d).Add("sys.render"); }
};

// Asks for its own destruction in its first callback. The other overrides exist only to show up in
// the journal if they are called.
class SelfDestroyer : public Component {
  REDLINE_COMPONENT(SelfDestroyer)
 public:
  void OnCreated() override {
    JournalOf(GetDevice()).Add("sd.created");
    Objects::Destroy(Object());
  }
  void OnEnabled() override { JournalOf(GetDevice()).Add("sd.enabled"); }
  void OnFirstFrame() override { JournalOf(GetDevice()).Add("sd.first"); }
  void OnFrame() override { JournalOf(GetDevice()).Add("sd.frame"); }
  void OnDestroyed() override { JournalOf(GetDevice()).Add("sd.destroyed"); }
};

class Broken : public Component {
  REDLINE_COMPONENT(Broken)
 public:
  Ref<SceneObject> missing;
  // The reference is never set, so using it raises a missing reference error in every frame.
  void OnFrame() override { missing->SetActive(false); }
};

struct CoreFixture : DeviceFixture {
  // At 0.02 s a normal frame holds exactly one physics step, which the expected lines below rely
  // on.
  CoreFixture() : DeviceFixture(0.02f) {}
};

TEST_F(CoreFixture, OneFrameRunsItsStepsInOrder) {
  d.AddSystem(std::make_unique<OrderSystem>());
  AddRecorder("a");
  h.Step();  // first frame of "a"
  // Drops the lines of creation and of the first frame, so that only a repeated, ordinary frame is
  // compared.
  j.lines.clear();
  h.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"sys.input", "a.physics", "sys.physics", "sys.pump", "sys.ui",
                                               "a.frame", "a.after", "sys.send", "sys.render"}));
}

TEST_F(CoreFixture, FirstFrameComesBeforeTheFirstPerFrameCallEvenForLateComponents) {
  Recorder& a = AddRecorder("a");
  // Added during a per-frame call, and during another component's first frame.
  bool added = false;
  a.onFrame = [&](Recorder&) {
    if (!added) {
      // The hook runs in each of the three frames; the flag makes it add "b" only once.
      added = true;
      Recorder& b = AddRecorder("b");
      b.onFirstFrame = [&](Recorder&) { AddRecorder("c"); };
    }
  };
  h.Step(3);
  for (const char* label : {"a", "b", "c"}) {
    const std::string l = label;
    // A missing line has index -1 and would pass the comparison below, so its presence is asserted
    // first.
    ASSERT_GE(j.IndexOf(l + ".first"), 0) << l;
    EXPECT_LT(j.IndexOf(l + ".first"), j.IndexOf(l + ".frame")) << l;
    EXPECT_EQ(j.Count(l + ".first"), 1) << l;
  }
  // "c", added inside b's first frame, gets its own first frame in the same pass.
  EXPECT_LT(j.IndexOf("c.first"), j.IndexOf("b.frame"));
}

TEST_F(CoreFixture, CreationAndEnableRunAtAddOnActiveObjectsAndWaitOnInactiveOnes) {
  Recorder& parent = AddRecorder("p");
  With([&] { parent.Object().SetActive(false); });
  // The parent is inactive, so the child's creation is held back until after its label is set.
  // That is why the lines below start with "child" and not with the default label.
  AddRecorder("child", &parent.Object());
  EXPECT_FALSE(j.Has("child.created"));
  With([&] { parent.Object().SetActive(true); });
  EXPECT_TRUE(j.Has("child.created"));
  EXPECT_TRUE(j.Has("child.enabled"));
  // Only the parent is switched off, yet the child is told it was disabled: activity is inherited
  // down the tree.
  With([&] { parent.Object().SetActive(false); });
  EXPECT_TRUE(j.Has("child.disabled"));
}

TEST_F(CoreFixture, DestroyIsDeferredToTheEndOfTheFrameAndHandlesTestNone) {
  Recorder& a = AddRecorder("a");
  // Both handles are taken while the object lives. After the second step the plain reference a is
  // dangling, and only the handles may be used.
  Ref<Recorder> handle = a.Self<Recorder>();
  Ref<SceneObject> objectHandle = With([&] { return a.Object().Handle(); });
  h.Step();
  With([&] {
    Objects::Destroy(a.Object());
    Objects::Destroy(a.Object());  // idempotent
    EXPECT_TRUE(handle.IsSet());  // still there until the frame ends
  });
  h.Step();
  EXPECT_FALSE(handle.IsSet());
  EXPECT_FALSE(objectHandle.IsSet());
  EXPECT_EQ(j.Count("a.destroyed"), 1);
  // Using an empty handle throws instead of reaching freed memory, which lets the engine log the
  // error and go on.
  EXPECT_THROW(handle->Tick(), MissingReferenceError);
}

TEST_F(CoreFixture, AnObjectDestroyedDuringItsCreationGetsNoFurtherCallbacks) {
  With([&] { Objects::Create("x").AddComponent<SelfDestroyer>(); });
  h.Step(3);
  // Neither enabled nor destroyed follows: an object that dies during its creation is dropped
  // without even its OnDestroyed call.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"sd.created"}));
}

TEST_F(CoreFixture, AMissingReferenceIsLoggedAndTheNextComponentStillRuns) {
  With([&] { Objects::Create("broken").AddComponent<Broken>(); });
  // Added second, so in each frame it runs after the component that throws.
  AddRecorder("after");
  h.Step(2);
  // Two frames give two errors: a component that throws is not switched off and is called again in
  // the next frame. The text names the class and the callback.
  EXPECT_EQ(d.Logs().Count(LogLevel::Error, "Error in Broken.OnFrame"), 2);
  EXPECT_EQ(j.Count("after.frame"), 2);
}

TEST_F(CoreFixture, PauseQuitAndDisableReachComponents) {
  Recorder& a = AddRecorder("a");
  d.Pause(true);
  d.Pause(false);
  With([&] { a.SetEnabled(false); });
  h.Step();
  // The component is still disabled here, and the quit callback must reach it all the same.
  d.Quit();
  EXPECT_TRUE(j.Has("a.pause"));
  EXPECT_TRUE(j.Has("a.resume"));
  EXPECT_TRUE(j.Has("a.disabled"));
  EXPECT_FALSE(j.Has("a.frame"));  // disabled before its first frame
  EXPECT_TRUE(j.Has("a.quit"));
  EXPECT_TRUE(d.App().QuitRequested());
}

// What still runs at time scale 0 and what stands still.
TEST_F(CoreFixture, TimeScaleZeroStopsGameTimeButNotFramesOrRealTime) {
  Recorder& a = AddRecorder("a");
  // Gets the first frame over with at normal speed, so that the counts below cover only frames at
  // scale 0.
  h.Step();
  With([&] { Time::SetScale(0.0f); });
  j.lines.clear();
  const double gameBefore = d.Clock().timeSinceStart;
  const double realBefore = d.Clock().realTime;
  h.Step(5);
  EXPECT_EQ(j.Count("a.frame"), 5);
  EXPECT_EQ(j.Count("a.after"), 5);
  // Physics steps are paid for with game time, so none come due while it stands still.
  EXPECT_EQ(j.Count("a.physics"), 0);
  // Exact equality is right here: at scale 0 each frame adds nothing at all.
  EXPECT_EQ(d.Clock().timeSinceStart, gameBefore);
  EXPECT_GT(d.Clock().realTime, realBefore);
  With([&] { EXPECT_EQ(Time::FrameTime(), 0.0f); });
  (void)a;
}

TEST_F(CoreFixture, FrameTimeIsCappedSoAStallFiresABoundedBurstOfSteps) {
  AddRecorder("a");
  h.Step();
  j.lines.clear();
  h.Step(d, 0);
  // The 5 s frame is cut to 1/3 s. 0.333 / 0.02 is 16.7, so 16 whole steps run; without the cap it
  // would be about 250.
  d.Step(5.0f);
  EXPECT_EQ(j.Count("a.physics"), 16);  // 1/3 s of 0.02 s steps
  With([&] { EXPECT_FLOAT_EQ(Time::FrameTime(), 1.0f / 3.0f); });
}

TEST_F(CoreFixture, FindByTagAndTypeSeeOnlyActiveLiveObjects) {
  Recorder& a = AddRecorder("a");
  Recorder& b = AddRecorder("b");
  With([&] {
    a.Object().SetTag("Car");
    b.Object().SetTag("Car");
    // Leaves "a" as the one active object, so both searches below must find exactly one.
    b.Object().SetActive(false);
    EXPECT_EQ(Objects::FindAllWithTag("Car").size(), 1u);
    EXPECT_EQ(Objects::FindComponents<Recorder>().size(), 1u);
    Objects::Destroy(a.Object());
    // A destroyed object vanishes from searches at once, although it is only removed at the end of
    // the frame.
    EXPECT_EQ(Objects::FindWithTag("Car"), nullptr);
  });
}

}  // namespace
}  // namespace redline::testing
