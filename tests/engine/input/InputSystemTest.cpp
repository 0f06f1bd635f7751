// Keys, named axes and touches as the frame's input update turns fed events into state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "harness/Harness.h"
#include "input/Input.h"
#include "input/InputSystem.h"

namespace redline::testing {
namespace {

// At this frame time the horizontal axis moves 0.3 a frame, which is a rate of 3 a second both
// rising and returning.
constexpr float kDt = 0.1f;

// One frame of an axis script: which keys are held during it and the value read after it.
struct AxisFrame {
  // The full set of keys down in this frame, not the changes; the test works out presses and
  // releases from the frame before.
  std::vector<KeyCode> held;
  float value;
};

struct AxisCase {
  std::string name;
  AxisSettings settings;
  std::vector<AxisFrame> frames;
};

// Changes one setting of the standard horizontal axis, so a case differs from the default only in
// what it is about.
AxisSettings WithSnap(bool snap) {
  AxisSettings s = AxisSettings::Horizontal();
  s.snap = snap;
  return s;
}

AxisSettings WithDeadZone(float dz) {
  AxisSettings s = AxisSettings::Horizontal();
  s.deadZone = dz;
  return s;
}

// Rises 0.1 a frame but falls back 0.5 a frame, so a value of 0.2 returns in one frame and must
// stop at zero without swinging below it.
AxisSettings Slow() {
  AxisSettings s = AxisSettings::Horizontal();
  s.sensitivity = 1.0f;
  s.gravity = 5.0f;
  return s;
}

using K = KeyCode;
// Values build on the frame before: 0.9 plus 0.3 stops at 1. Reversing from 0.6, snap drops to
// zero first and reads -0.3, while without it the value glides down to 0.3. The dead zone hides a
// value but does not hold it back: with 0.5, the first frame's 0.3 reads as 0 and the next reads
// 0.6.
const std::vector<AxisCase> kAxisCases = {
    {"rises then returns", AxisSettings::Horizontal(),
     {{{K::RightArrow}, 0.3f}, {{K::RightArrow}, 0.6f}, {{}, 0.3f}, {{}, 0.0f}, {{}, 0.0f}}},
    {"stops at one", AxisSettings::Horizontal(),
     {{{K::RightArrow}, 0.3f}, {{K::RightArrow}, 0.6f}, {{K::RightArrow}, 0.9f}, {{K::RightArrow}, 1.0f}, {{K::RightArrow}, 1.0f}}},
    {"letter keys feed it too", AxisSettings::Horizontal(), {{{K::A}, -0.3f}, {{K::D}, 0.3f}, {{K::D}, 0.6f}}},
    {"snap starts a reversal from zero", WithSnap(true), {{{K::RightArrow}, 0.3f}, {{K::RightArrow}, 0.6f}, {{K::LeftArrow}, -0.3f}}},
    {"without snap a reversal glides", WithSnap(false), {{{K::RightArrow}, 0.3f}, {{K::RightArrow}, 0.6f}, {{K::LeftArrow}, 0.3f}}},
    {"both keys cancel and return", AxisSettings::Horizontal(),
     {{{K::RightArrow}, 0.3f}, {{K::RightArrow, K::LeftArrow}, 0.0f}, {{K::RightArrow, K::LeftArrow}, 0.0f}}},
    {"dead zone reads zero", WithDeadZone(0.5f), {{{K::RightArrow}, 0.0f}, {{K::RightArrow}, 0.6f}, {{}, 0.0f}}},
    {"own sensitivity and gravity", Slow(), {{{K::D}, 0.1f}, {{K::D}, 0.2f}, {{}, 0.0f}}},
};

TEST(InputAxes, FollowKeysFrameByFrame) {
  for (const auto& c : kAxisCases) {
    SCOPED_TRACE(c.name);
    InputSystem in;
    in.SetAxis(c.settings);
    std::vector<KeyCode> held;
    int frame = 0;
    for (const auto& f : c.frames) {
      // Lets go of keys that are missing from this frame's set before pressing the new ones. Keys
      // that stay down are pressed again below, which counts as a repeat and not as a new press.
      for (KeyCode k : held)
        if (std::find(f.held.begin(), f.held.end(), k) == f.held.end()) in.ReleaseKey(k);
      for (KeyCode k : f.held) in.PressKey(k);
      held = f.held;
      in.Update(kDt);
      EXPECT_NEAR(in.Axis("Horizontal"), f.value, 1e-5f) << "frame " << frame++;
    }
  }
}

TEST(InputAxes, RawValueAndVerticalKeys) {
  InputSystem in;
  in.PressKey(KeyCode::W);
  in.Update(kDt);
  // The raw value jumps to its end at once, while the smoothed one has only risen by one frame's
  // step.
  EXPECT_EQ(in.AxisRaw("Vertical"), 1.0f);
  EXPECT_NEAR(in.Axis("Vertical"), 0.3f, 1e-6f);
  in.ReleaseKey(KeyCode::W);
  in.PressKey(KeyCode::DownArrow);
  in.Update(kDt);
  EXPECT_EQ(in.AxisRaw("Vertical"), -1.0f);
  // Asking for an axis the system does not have is an error and does not read as zero.
  EXPECT_THROW(in.Axis("Jump"), PlatformError);
}

TEST(InputKeys, PressedAndReleasedLastOneFrame) {
  InputSystem in;
  in.PressKey(KeyCode::Space);
  in.Update(kDt);
  EXPECT_TRUE(in.Key(KeyCode::Space));
  EXPECT_TRUE(in.KeyPressed(KeyCode::Space));
  // The press edge depends on the key having been up, so the key stays down here but no longer
  // counts as just pressed.
  in.PressKey(KeyCode::Space);  // a repeat while held is no new press
  in.Update(kDt);
  EXPECT_TRUE(in.Key(KeyCode::Space));
  EXPECT_FALSE(in.KeyPressed(KeyCode::Space));
  in.ReleaseKey(KeyCode::Space);
  in.Update(kDt);
  EXPECT_FALSE(in.Key(KeyCode::Space));
  EXPECT_TRUE(in.KeyReleased(KeyCode::Space));
  in.Update(kDt);
  EXPECT_FALSE(in.KeyReleased(KeyCode::Space));
}

TEST(InputKeys, TapBetweenFramesIsSeenPressedThenReleased) {
  InputSystem in;
  in.PressKey(KeyCode::E);
  // Both events arrive before one update. The release is held back until the next, otherwise code
  // that looks once a frame would never see the key down.
  in.ReleaseKey(KeyCode::E);
  in.PressKey(KeyCode::LeftShift);
  in.Update(kDt);
  EXPECT_TRUE(in.KeyPressed(KeyCode::E));
  EXPECT_TRUE(in.Key(KeyCode::E));
  EXPECT_TRUE(in.KeyPressed(KeyCode::LeftShift));  // other keys are not held back
  in.Update(kDt);
  EXPECT_TRUE(in.KeyReleased(KeyCode::E));
  EXPECT_FALSE(in.Key(KeyCode::E));
}

// A touch script: events fed before each frame, then the phase, position and delta seen.
struct TouchStep {
  // Called before the frame's update, in the way a platform feed would deliver events between
  // frames.
  std::function<void(InputSystem&)> feed;
  int count;
  TouchPhase phase;  // of touch 7 when count > 0
  Vector2 position;
  // Movement since the frame before, so it returns to zero as soon as the finger rests.
  Vector2 delta;
};

struct TouchCase {
  std::string name;
  std::vector<TouchStep> steps;
};

const auto kNothing = [](InputSystem&) {};
using P = TouchPhase;

// A touch shows one phase a frame, so an end that comes together with a begin or a move waits for
// the next update. An ended or cancelled touch is still listed for the frame that reports it and
// is gone in the one after. In rows with a count of 0 the phase and the vectors are fillers that
// the test does not read.
const std::vector<TouchCase> kTouchCases = {
    {"begin, hold, move, end",
     {{[](InputSystem& in) { in.BeginTouch(7, {10, 10}); }, 1, P::Began, {10, 10}, {0, 0}},
      {kNothing, 1, P::Stationary, {10, 10}, {0, 0}},
      {[](InputSystem& in) { in.MoveTouch(7, {12, 25}); }, 1, P::Moved, {12, 25}, {2, 15}},
      {kNothing, 1, P::Stationary, {12, 25}, {0, 0}},
      {[](InputSystem& in) { in.EndTouch(7); }, 1, P::Ended, {12, 25}, {0, 0}},
      {kNothing, 0, P::Began, {}, {}}}},
    {"moves within a frame add up",
     {{[](InputSystem& in) { in.BeginTouch(7, {0, 0}); }, 1, P::Began, {0, 0}, {0, 0}},
      {[](InputSystem& in) {
         in.MoveTouch(7, {5, 0});
         // The delta runs from the last frame's position to the final one: from (0, 0) by way of
         // (5, 0) to (5, -8) gives (5, -8).
         in.MoveTouch(7, {5, -8});
       },
       1, P::Moved, {5, -8}, {5, -8}}}},
    {"a tap between frames begins, then ends",
     {{[](InputSystem& in) {
         in.BeginTouch(7, {3, 4});
         in.EndTouch(7);
       },
       1, P::Began, {3, 4}, {0, 0}},
      {kNothing, 1, P::Ended, {3, 4}, {0, 0}},
      {kNothing, 0, P::Began, {}, {}}}},
    {"a move then an end: the end waits a frame",
     {{[](InputSystem& in) { in.BeginTouch(7, {0, 0}); }, 1, P::Began, {0, 0}, {0, 0}},
      {[](InputSystem& in) {
         in.MoveTouch(7, {0, 9});
         in.EndTouch(7);
       },
       1, P::Moved, {0, 9}, {0, 9}},
      {kNothing, 1, P::Ended, {0, 9}, {0, 0}}}},
    {"cancelled",
     {{[](InputSystem& in) { in.BeginTouch(7, {1, 1}); }, 1, P::Began, {1, 1}, {0, 0}},
      {[](InputSystem& in) { in.CancelTouch(7); }, 1, P::Cancelled, {1, 1}, {0, 0}},
      {kNothing, 0, P::Began, {}, {}}}},
};

TEST(InputTouches, PhasesPositionsAndDeltas) {
  for (const auto& c : kTouchCases) {
    SCOPED_TRACE(c.name);
    InputSystem in;
    int frame = 0;
    for (const auto& s : c.steps) {
      SCOPED_TRACE("frame " + std::to_string(frame++));
      s.feed(in);
      in.Update(kDt);
      // Asserted and not just expected, because the checks below make no sense with the wrong
      // number of touches.
      ASSERT_EQ(in.TouchCount(), s.count);
      if (s.count == 0) continue;
      const Touch* t = in.FindTouch(7);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->phase, s.phase);
      EXPECT_EQ(t->position, s.position);
      EXPECT_EQ(t->delta, s.delta);
    }
  }
}

// Touches are looked up by finger id, and each goes through its phases by itself: one moves while
// the other begins, then one ends while the other rests.
TEST(InputTouches, FingersAreIndependent) {
  InputSystem in;
  in.BeginTouch(1, {0, 0});
  in.Update(kDt);
  in.BeginTouch(2, {50, 50});
  in.MoveTouch(1, {0, 4});
  in.Update(kDt);
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.FindTouch(2)->phase, TouchPhase::Began);
  in.EndTouch(1);
  in.Update(kDt);
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(in.FindTouch(2)->phase, TouchPhase::Stationary);
}

// Game code reads the current device's input, updated at step 1 on unscaled time.
TEST(InputOnDevice, GameCodeReadsStateOfTheRunningFrame) {
  Harness h([] {
    HarnessOptions o;
    o.frameTime = 0.1f;
    o.memoryPreferences = true;
    return o;
  }());
  Device& d = h.AddDevice();
  InputSystem& in = InputSystem::Of(d);
  EXPECT_EQ(&InputSystem::Of(d), &in);
  // Stops game time. The axis must still rise by 0.3 a frame, which shows that input runs on
  // unscaled time.
  d.Clock().timeScale = 0.0f;
  in.PressKey(KeyCode::RightArrow);
  in.BeginTouch(3, {100, 200});
  h.Step();
  // The static Input functions take no device, so they are called with this one made current.
  h.With(d, [&] {
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    ASSERT_EQ(Input::TouchCount(), 1);
    // The argument is an index into the current touches, not a finger id: finger 3 is at index 0.
    // With one touch present, index 1 is out of range and throws.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_THROW(Input::GetTouch(1), PlatformError);
  });
  h.Step();
  h.With(d, [&] {
    // The key was not fed again, so holding it carries over and the axis goes from 0.3 to 0.6.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  });
}

}  // namespace
}  // namespace redline::testing
