/*
 * Runs short input scripts through a ScriptPlayer against a simulated device and a window that
 * only takes notes, so no real window or input is involved. A test builds its scene on the device,
 * parses a script into a player and runs frames; pointer, key and capture calls then land as
 * strings in one event list, and saved files in another. Checks compare those lists, the player's
 * state, its error text or the device's log. Each frame calls BeforeFrame, steps the device, then
 * calls AfterFrame, in that order.
 */
#include "ScriptPlayer.h"

#include <gtest/gtest.h>

#include "ScriptWindow.h"
#include "core/Errors.h"
#include "core/Objects.h"
#include "core/SceneObject.h"
#include "harness/Harness.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"

namespace redline {
namespace {

// Records what the script pushes, frame by frame.
struct RecordingWindow : ScriptWindow {
  void PushPointer(float x, float y, bool down) override {
    // Truncating to whole units keeps the expected strings free of decimals: 320.0 and 360.0 read
    // "down 320 360".
    events.push_back((down ? "down " : "up ") + std::to_string(int(x)) + " " + std::to_string(int(y)));
  }
  // One reserved name is unknown, which gives the Check tests a key to be refused; any other name
  // passes.
  bool KnowsKey(const std::string& name) const override { return name != "Nowhere"; }
  void PushKey(const std::string& name, bool down) override { events.push_back((down ? "press " : "release ") + name); }
  void CaptureNextFrame() override { events.push_back("capture"); }
  void SaveCapture(const std::filesystem::path& file) const override {
    // This one file name stands for a failed write, so a test can follow the exception into the
    // player's error.
    if (file == "unwritable.png") throw PlatformError("cannot write unwritable.png");
    saved.push_back(file.string());
  }
  // As if each character took 10 units on one line 20 tall.
  Vector2 MeasureText(const Label& label) override { return {10.0f * static_cast<float>(label.Text().size()), 20.0f}; }
  std::vector<std::string> events;
  // Mutable because SaveCapture is const in the interface yet has to record the name.
  mutable std::vector<std::string> saved;
};

class ScriptPlayerTest : public ::testing::Test {
 protected:
  ScriptPlayer Make(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return ScriptPlayer(std::move(*script), "test.script", d, window);
  }
  // Frames as the game's loop runs them; the events seen after each frame.
  ScriptPlayer::State Run(ScriptPlayer& p, int frames) {
    for (int i = 0; i < frames; ++i) {
      // A quit seen here ends the run before the device steps, so that pass adds no entry to
      // perFrame.
      if (p.BeforeFrame() == ScriptPlayer::State::Quit) break;
      h.Step(d);
      p.AfterFrame();
      perFrame.push_back(window.events.size());
      // Checked after the count is stored, so a frame that ends or fails the script is still
      // counted.
      if (p.Current() != ScriptPlayer::State::Running) break;
    }
    return p.Current();
  }
  void Tagged(const char* tag) {
    h.With(d, [&] { Objects::Create("o").SetTag(tag); });
  }

  // Declared before d, which refers to a device this harness owns; members initialise in
  // declaration order. Each step is 0.1 s, the unit behind the frame counts below.
  testing::Harness h{testing::HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice();
  RecordingWindow window;
  // Running totals, not counts per frame: 1, 2, 2 means one event in each of the first two frames
  // and none in the third.
  std::vector<std::size_t> perFrame;
};

TEST_F(ScriptPlayerTest, WaitsHoldTheScriptAndTapsTakeTwoFrames) {
  ScriptPlayer p = Make("wait tag Car 2\nclick 10 20\nkey W\nshot a.png\nquit\n");
  Tagged("Car");
  EXPECT_EQ(Run(p, 5), ScriptPlayer::State::Running);
  EXPECT_TRUE(window.events.empty()) << "one car of two";
  EXPECT_NE(p.Where().find("line 1 (wait tag Car 2)"), std::string::npos) << p.Where();
  Tagged("Car");
  // The first run left five zeros here, from the frames spent waiting for the second car.
  perFrame.clear();
  EXPECT_EQ(Run(p, 10), ScriptPlayer::State::Quit);
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"down 10 20", "up 10 20", "press W", "release W", "capture"}));
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 2, 3, 4, 5})) << "each press and each release a frame of its own";
  EXPECT_EQ(window.saved, std::vector<std::string>{"a.png"});
}

TEST_F(ScriptPlayerTest, WaitFewerHoldsUntilAnObjectWithTheTagHasGone) {
  // Kept outside the lambda so the same car can be destroyed after the wait has been seen to hold.
  SceneObject* second = nullptr;
  Tagged("Car");
  h.With(d, [&] { (second = &Objects::Create("o"))->SetTag("Car"); });
  ScriptPlayer p = Make("wait fewer Car 2\nquit");
  EXPECT_EQ(Run(p, 3), ScriptPlayer::State::Running);
  h.With(d, [&] { Objects::Destroy(*second); });
  EXPECT_EQ(Run(p, 3), ScriptPlayer::State::Quit);
}

TEST_F(ScriptPlayerTest, AHeldKeyStaysDownThroughWaitsUntilItsRelease) {
  ScriptPlayer p = Make("hold W\nhold D\nwait seconds 0.3\nrelease D\nrelease W\nquit\n");
  EXPECT_EQ(Run(p, 20), ScriptPlayer::State::Quit);
  EXPECT_EQ(window.events, (std::vector<std::string>{"press W", "press D", "release D", "release W"}));
  // Each a frame of its own, with the wait's three frames of 0.1 s between the two keys' press and release.
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 2, 2, 2, 2, 3, 4}));
}

TEST_F(ScriptPlayerTest, WaitSecondsCountsGameTimeFromWhereTheWaitBegins) {
  h.Step(d, 20);  // two seconds already gone
  ScriptPlayer p = Make("wait seconds 0.5\nquit");
  // If the wait measured from the device's start, the 2 s already gone would end it at once and
  // this would fail.
  EXPECT_EQ(Run(p, 5), ScriptPlayer::State::Running);
  EXPECT_EQ(Run(p, 2), ScriptPlayer::State::Quit) << "0.5 s at 0.1 s a frame";
}

TEST_F(ScriptPlayerTest, WaitTextNeedsAnActiveLabelShowingIt) {
  Label* label = nullptr;
  SceneObject* object = nullptr;
  h.With(d, [&] {
    object = &Objects::Create("Status");
    label = &object->AddComponent<Label>();
    label->SetText("Joined Battle. Players: 1/4");
    object->SetActive(false);
  });
  // The awaited text has spaces and is just the tail of the label's text, so a partial match is
  // enough.
  ScriptPlayer p = Make("wait text Players: 1/4\nquit");
  EXPECT_EQ(Run(p, 3), ScriptPlayer::State::Running) << "a hidden label shows nothing";
  h.With(d, [&] { object->SetActive(true); });
  EXPECT_EQ(Run(p, 2), ScriptPlayer::State::Quit);
}

TEST_F(ScriptPlayerTest, AClickByNameGoesToTheMiddleOfTheElementWhereverItIsLaidOut) {
  h.With(d, [&] {
    SceneObject& root = Objects::Create("Canvas");
    root.AddComponent<ScreenRect>();
    root.AddComponent<Canvas>().FitToScreen({1280, 720});
    auto& button = Objects::Create("Battle", &root).AddComponent<ScreenRect>();
    // Both anchors meet at one point, so the middle is 0.25 * 1280 = 320 and 0.5 * 720 = 360,
    // whatever the size.
    button.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
    button.SetSize({200, 100});
  });
  ScriptPlayer p = Make("click Battle\nclick Garage\nquit");
  EXPECT_EQ(Run(p, 5), ScriptPlayer::State::Failed);
  EXPECT_EQ(window.events, (std::vector<std::string>{"down 320 360", "up 320 360"}));
  EXPECT_NE(p.Error().find("line 2 (click Garage): no active UI element is called Garage"), std::string::npos)
      << p.Error();
}

TEST_F(ScriptPlayerTest, WidgetsListsTheShownControlsAndTextsUnderAnElementWithWhatEachTextNeeds) {
  h.With(d, [&] {
    SceneObject& root = Objects::Create("Canvas");
    root.AddComponent<ScreenRect>();
    root.AddComponent<Canvas>().FitToScreen({1280, 720});
    SceneObject& panel = Objects::Create("Panel", &root);
    panel.AddComponent<ScreenRect>().SetSize({400, 300});
    SceneObject& ok = Objects::Create("Ok", &panel);
    ok.AddComponent<ScreenRect>().SetSize({100, 40});
    ok.AddComponent<Image>();
    ok.AddComponent<Button>();
    SceneObject& text = Objects::Create("Text", &ok);
    text.AddComponent<ScreenRect>().SetSize({100, 40});
    text.AddComponent<Label>().SetText("OK");
    SceneObject& hidden = Objects::Create("Hidden", &panel);
    hidden.AddComponent<ScreenRect>();
    hidden.AddComponent<Label>().SetText("not shown");
    hidden.SetActive(false);
    Objects::Create("Empty", &panel).AddComponent<Label>();
  });
  ScriptPlayer p = Make("widgets Panel\nquit");
  EXPECT_EQ(Run(p, 3), ScriptPlayer::State::Quit);
  // Centred boxes: 640 ± 50 across and 360 ± 20 up give 590 340 to 690 380.
  EXPECT_TRUE(d.Logs().Contains("[Script] Widget Panel/Ok button at screen 590 340 to 690 380"));
  // The needed size comes from the recording window's MeasureText: two characters at 10 units each
  // make 20 wide, by 20 tall.
  EXPECT_TRUE(d.Logs().Contains("[Script] Text Panel/Ok/Text at screen 590 340 to 690 380 box 100.0 40.0 needs 20.0 20.0 "
                                "colour 1.00 1.00 1.00: OK"));
  EXPECT_FALSE(d.Logs().Contains("not shown"));
  // Just the button and its text: the panel itself, the inactive label and the label without text
  // log nothing.
  EXPECT_EQ(d.Logs().Count(LogLevel::Info, "[Script] "), 2);
}

TEST_F(ScriptPlayerTest, AHeldButtonStaysDownWhereItWasPressedUntilItsRelease) {
  ScreenRect* gas = nullptr;
  h.With(d, [&] {
    SceneObject& root = Objects::Create("Canvas");
    root.AddComponent<ScreenRect>();
    root.AddComponent<Canvas>();
    gas = &Objects::Create("Gas", &root).AddComponent<ScreenRect>();
    gas->SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
    gas->SetSize({200, 100});
  });
  // The second release is there to fail, since the first has already let the button go.
  ScriptPlayer p = Make("hold button Gas\nwait seconds 0.3\nrelease button Gas\nrelease button Gas\nquit");
  EXPECT_EQ(Run(p, 12), ScriptPlayer::State::Failed);
  // The canvas isn't fitted to a known screen here, so the expected point is read from the
  // element.
  const Vector2 at = gas->ScreenCenter();
  const std::string where = std::to_string(int(at.x)) + " " + std::to_string(int(at.y));
  EXPECT_EQ(window.events, (std::vector<std::string>{"down " + where, "up " + where}));
  EXPECT_NE(p.Error().find("line 4 (release button Gas): button Gas is not held"), std::string::npos) << p.Error();
  EXPECT_EQ(Make("hold Nowhere").Check(), "script test.script line 1: unknown key Nowhere");
  EXPECT_EQ(Make("hold button Nowhere").Check(), "") << "an element, not a key";
}

TEST_F(ScriptPlayerTest, AShotThatCannotBeSavedFailsNamingTheLine) {
  ScriptPlayer bad = Make("\nshot unwritable.png\nquit");
  EXPECT_EQ(Run(bad, 3), ScriptPlayer::State::Failed);
  EXPECT_NE(bad.Error().find("script test.script line 2 (shot unwritable.png): cannot write"), std::string::npos)
      << bad.Error();
}

TEST_F(ScriptPlayerTest, CheckNamesAKeyTheWindowDoesNotKnow) {
  // An empty string from Check means every key is known; no frame has to run for it.
  EXPECT_EQ(Make("key W\nkey Space\nhold Up\nrelease Up").Check(), "");
  EXPECT_EQ(Make("hold Nowhere").Check(), "script test.script line 1: unknown key Nowhere");
  EXPECT_EQ(Make("key W\n\nkey Nowhere").Check(), "script test.script line 3: unknown key Nowhere");
}

TEST_F(ScriptPlayerTest, AnEmptyScriptIsFinishedAtOnce) {
  ScriptPlayer p = Make("# nothing to do\n");
  // With no command to run, the state is Finished before the first frame, and it differs from
  // Quit, which the quit command gives.
  EXPECT_EQ(p.Current(), ScriptPlayer::State::Finished);
  EXPECT_EQ(p.BeforeFrame(), ScriptPlayer::State::Finished);
}

}  // namespace
}  // namespace redline
