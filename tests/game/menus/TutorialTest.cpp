// The one-time button tutorial: its steps and texts, how its listeners treat the buttons
// (earlier steps, repeated buttons, other code's listeners, scene-bound actions), the blinking
// arrow on game time, and the stored "done" across launches.
#include <vector>

#include "MenuFixture.h"
#include "core/Application.h"
#include "core/prefs/LocalPreferences.h"
#include "menus/TogglePanel.h"
#include "menus/TutorialSequenceFixed.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct Tutorial : MenuFixture {
  // Buttons a, b and c; a's scene-bound action opens a link. `steps` lists the buttons by id.
  void Open(const std::string& steps = R"({"component": "aC"}, {"component": "bC"}, {"component": "cC"})",
            const std::string& instructions = R"("Tap A", "Tap B")") {
    const std::string link = R"({"onClick": [{"target": {"object": "link"}, "component": "OpenLinkButton",
        "method": "OpenLink"}]})";
    Start(R"({"name": "Tutorial", "components": [{"type": "TutorialSequenceFixed", "fields": {
          "overlayPanel": {"object": "overlay"}, "guideText": {"component": "guideC"},
          "guideArrow": {"component": "arrowC"}, "tutorialButtons": [)" + steps + R"(],
          "instructions": [)" + instructions + R"(]}}]},
        {"id": "link", "name": "Link", "components": [{"type": "OpenLinkButton", "fields": {"url": "https://example.org/"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "overlay", "name": "Overlay", "active": false, "components": [{"type": "ScreenRect"}]},
          {"id": "guide", "name": "Guide", "components": [{"type": "ScreenRect"},
            {"id": "guideC", "type": "Label", "fields": {"text": "Welcome"}}]},
          {"id": "arrow", "name": "Arrow", "components": [{"type": "ScreenRect"}, {"id": "arrowC", "type": "Image"}]}, )" +
          Widget("a", "Button", 0.2f, 0.5f, link) + ", " + Widget("b", "Button", 0.5f, 0.5f) + ", " +
          Widget("c", "Button", 0.8f, 0.5f) + "]}");
    tutorial = Harness::Find<TutorialSequenceFixed>(*d);
    overlay = tutorial->overlayPanel.Get();
    guide = tutorial->guideText.Get();
    arrow = tutorial->guideArrow.Get();
    buttons.clear();
    for (const char* name : {"a", "b", "c"}) buttons.push_back(Find(name)->GetComponent<Button>());
  }
  void Press(int button) {
    h.With(*d, [&] { UiDriver(*d).ClickDirect(*buttons[static_cast<std::size_t>(button)]); });
    h.Step();
  }
  int Completions() { return d->Logs().Count(LogLevel::Info, "Tutorial Completed!"); }
  bool Done() { return d->Preferences().GetInt("TutorialShown", 0) == 1; }

  TutorialSequenceFixed* tutorial = nullptr;
  SceneObject* overlay = nullptr;
  Label* guide = nullptr;
  Image* arrow = nullptr;
  std::vector<Button*> buttons;
};

TEST_F(Tutorial, WalksThroughItsButtonsOnceAndIsNotShownOnTheNextLaunch) {
  Open();
  h.Step();
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(guide->Text(), "Tap A");
  Press(0);
  EXPECT_EQ(tutorial->CurrentStep(), 1);
  EXPECT_EQ(guide->Text(), "Tap B");
  Press(1);
  EXPECT_EQ(guide->Text(), "Tap B");  // no third instruction: the last one stays
  EXPECT_FALSE(Done());
  const int saves = d->Preferences().SaveCount();
  Press(2);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_FALSE(arrow->Object().ActiveSelf());
  EXPECT_FALSE(guide->Object().ActiveSelf());
  EXPECT_TRUE(Done());
  EXPECT_EQ(d->Preferences().SaveCount(), saves + 1);
  EXPECT_EQ(Completions(), 1);

  // Any button that took part runs the end again for as long as the scene lasts.
  Press(0);
  EXPECT_EQ(Completions(), 2);

  d = &h.Relaunch(*d);
  Open();
  h.Step();
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(guide->Text(), "Welcome");
  Press(0);
  EXPECT_EQ(tutorial->CurrentStep(), 0);
  EXPECT_EQ(Completions(), 0);
}

TEST_F(Tutorial, WithoutButtonsItEndsAtItsFirstFrame) {
  Open("", R"("Never shown")");
  h.Step();
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_TRUE(Done());
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(guide->Text(), "Welcome");
}

TEST_F(Tutorial, AStoredValueOtherThanOneShowsItAgain) {
  d->Preferences().SetInt("TutorialShown", 2);
  Open();
  h.Step();
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(guide->Text(), "Tap A");
}

TEST_F(Tutorial, OnePressAdvancesOneStepAlsoOnARepeatedButtonOrAnEarlierStepsButton) {
  Open(R"({"component": "aC"}, {"component": "aC"}, {"component": "bC"}, {"component": "cC"})");
  h.Step();
  Press(0);
  EXPECT_EQ(tutorial->CurrentStep(), 1);  // the step's listener was replaced, not doubled
  Press(0);
  EXPECT_EQ(tutorial->CurrentStep(), 2);
  // a keeps its listener from the steps before: it skips b's step.
  Press(0);
  EXPECT_EQ(tutorial->CurrentStep(), 3);
  Press(2);
  EXPECT_TRUE(Done());
}

TEST_F(Tutorial, AStepKeepsWhatOtherCodeAndTheSceneBoundToItsButton) {
  Open();
  int otherCode = 0;
  buttons[0]->onClick.AddListener([&] { ++otherCode; });
  h.Step();
  Press(0);
  EXPECT_EQ(otherCode, 1);
  EXPECT_EQ(d->App().OpenedUrls().size(), 1u);  // the scene's action on the button still runs
  EXPECT_EQ(tutorial->CurrentStep(), 1);
}

// The menu's own components on the tutorial's buttons go on working at every step: a panel
// button and a scene button, each tapped by the player as the tutorial asks.
TEST_F(MenuFixture, TutorialStepsLeaveTheMenusButtonsWorking) {
  Start(R"({"name": "Tutorial", "components": [{"type": "TutorialSequenceFixed", "fields": {
        "tutorialButtons": [{"component": "startC"}, {"component": "panelC"}, {"component": "panelC"}, {"component": "goC"}],
        "instructions": []}}]},
      {"name": "Toggle", "components": [{"type": "TogglePanel", "fields": {"targetPanel": {"object": "shop"},
        "toggleButton": {"component": "panelC"}}}]},
      {"name": "Changer", "components": [{"type": "SceneChangeButton", "fields": {"changeSceneButton": {"component": "goC"},
        "sceneName": "Next"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "shop", "name": "Shop", "components": [{"type": "ScreenRect"}]}, )" +
        Widget("start", "Button", 0.2f, 0.5f) + ", " + Widget("panel", "Button", 0.5f, 0.5f) + ", " +
        Widget("go", "Button", 0.8f, 0.5f) + "]}");
  h.Step();
  const auto tap = [&](const char* name) {
    Button* b = Find(name)->GetComponent<Button>();
    ASSERT_TRUE(h.With(*d, [&] { return UiDriver(*d).Click(*b); })) << name;
    h.Step();
  };
  const auto* tutorial = Harness::Find<TutorialSequenceFixed>(*d);
  SceneObject* shop = Harness::Find<TogglePanel>(*d)->targetPanel.Get();
  tap("start");
  tap("panel");
  EXPECT_TRUE(shop->ActiveSelf()) << "the panel button still opens its panel";
  tap("panel");
  EXPECT_FALSE(shop->ActiveSelf()) << "and closes it";
  EXPECT_EQ(tutorial->CurrentStep(), 3);
  tap("go");
  EXPECT_EQ(Scene(), "Next") << "the scene button still changes the scene";
  EXPECT_EQ(d->Preferences().GetInt("TutorialShown", 0), 1);
}

TEST_F(Tutorial, TheArrowBlinksOnGameTimeAndStandsStillAtTimeScaleZero) {
  Open();
  h.Step();
  // Out over a second (a quarter a frame), half a second hidden, in over a second, half shown.
  std::vector<float> alphas{arrow->GetColor().a};
  for (int frame = 0; frame < 13; ++frame) {
    h.Step();
    alphas.push_back(arrow->GetColor().a);
  }
  // One blink lasts three seconds: the next fade-out starts 12 frames after the first.
  const std::vector<float> blink{1, 0.75f, 0.5f, 0.25f, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 0.75f};
  ASSERT_EQ(alphas.size(), blink.size());
  for (std::size_t i = 0; i < blink.size(); ++i) EXPECT_FLOAT_EQ(alphas[i], blink[i]) << "frame " << i;
  EXPECT_EQ(arrow->GetColor().r, 1.0f);

  Seconds(0.5f);
  const float before = arrow->GetColor().a;
  SetTimeScale(0);
  Seconds(5);
  EXPECT_FLOAT_EQ(arrow->GetColor().a, before);
  Press(0);  // presses still advance
  EXPECT_EQ(tutorial->CurrentStep(), 1);
}

}  // namespace
}  // namespace redline::testing
