// The timed scene change, the scene-change button and the return countdown: when each loads,
// what the countdown shows, that an empty name or a missing menu never loops, and that a time
// scale of 0 stands them (and the terms gate's delay) still.
#include "MenuFixture.h"
#include "core/text/Culture.h"
#include "menus/ReturnToMenu.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct SceneChangers : MenuFixture {
  std::string Shown(const char* label) { return Find(label)->GetComponent<Label>()->Text(); }
  static std::string Countdown(float timeToReturn, const std::string& menu = "MainMenu") {
    return R"({"name": "Countdown", "components": [{"type": "ReturnToMenu", "fields": {
        "countdownText": {"component": "timeLabel"}, "timeToReturn": )" +
           std::to_string(timeToReturn) + R"(, "mainMenuSceneName": ")" + menu + R"("}}]},
      {"name": "Time", "components": [{"id": "timeLabel", "type": "Label"}]})";
  }
};

TEST_F(SceneChangers, AutoSceneChangerLoadsItsSceneAfterTheDelay) {
  Start(R"({"name": "Timer", "components": [{"type": "AutoSceneChanger", "fields": {"sceneToLoad": "Next"}}]})");
  h.Step();  // the first frame
  Seconds(5 - kFrame);
  EXPECT_EQ(Scene(), "Start");
  Seconds(kFrame);
  EXPECT_EQ(Scene(), "Next");
}

TEST_F(SceneChangers, AutoSceneChangerWithoutANameLogsOnceAndStays) {
  Start(R"({"name": "Timer", "components": [{"type": "AutoSceneChanger", "fields": {"delay": 1}}]},
           {"name": "Unnamed", "components": [{"type": "AutoSceneChanger", "fields": {"delay": 1, "sceneToLoad": ""}}]})");
  Seconds(30);
  EXPECT_EQ(Scene(), "Start");
  EXPECT_EQ(d->Logs().Count(LogLevel::Error, "Scene name is empty!"), 2);  // one line from each
  EXPECT_FALSE(d->Scenes().HasPendingLoad());
}

TEST_F(SceneChangers, SceneChangeButtonLoadsOnEachClick) {
  Start(R"({"name": "Changer", "components": [{"type": "SceneChangeButton", "fields": {
             "changeSceneButton": {"component": "goC"}, "sceneName": "Next"}}]},
           {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
        Widget("go", "Button", 0.5f, 0.5f) + "]}");
  Seconds(10);
  EXPECT_EQ(Scene(), "Start");
  Button& go = *Find("go")->GetComponent<Button>();
  ASSERT_TRUE(h.With(*d, [&] { return UiDriver(*d).Click(go); }));
  h.Step();
  EXPECT_EQ(Scene(), "Next");
}

TEST(ReturnToMenuText, ShowsWholeMinutesAndSecondsLeft) {
  const struct {
    float left;
    const char* shown;
  } cases[] = {{125.5f, "02:05"}, {59.99f, "00:59"}, {60.0f, "01:00"}, {6000.0f, "100:00"},
               {0.4f, "00:00"},   {0.0f, "00:00"},   {-3.5f, "00:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(ReturnToMenu::TimeLeftText(Culture::Invariant(), c.left), c.shown) << c.left;
}

TEST_F(SceneChangers, CountdownShowsTheTimeLeftAndReturnsToTheMenuWhenItRunsOut) {
  Start(Countdown(2.5f));
  h.Step();  // the first frame already counts its frame time
  EXPECT_EQ(Shown("Time"), "00:02");
  Seconds(2.5f - 2 * kFrame);  // one frame left
  EXPECT_EQ(Shown("Time"), "00:00");
  EXPECT_EQ(Scene(), "Start");
  h.Step();
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SceneChangers, CountdownAtZeroAsksOnceAtTheFirstFrameEvenWhenTheMenuIsMissing) {
  Start(Countdown(0, "NoSuchMenu"));
  h.Step();
  EXPECT_EQ(Shown("Time"), "00:00");
  // The missing scene fails at the end of that frame and the countdown stays; it asks no more.
  Seconds(10);
  EXPECT_EQ(Scene(), "Start");
  EXPECT_EQ(Shown("Time"), "00:00");
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 1);
}

TEST_F(SceneChangers, TimeScaleZeroStandsEverythingStillAndTheyResumeWhereTheyWere) {
  Start(Countdown(10) + R"(,
      {"name": "Timer", "components": [{"type": "AutoSceneChanger", "fields": {"delay": 4, "sceneToLoad": "Next"}}]}, )" +
        GateObjects());
  h.Step();
  SetTimeScale(0);
  Seconds(60);
  EXPECT_EQ(Scene(), "Start");
  EXPECT_EQ(Shown("Time"), "00:09");
  EXPECT_FALSE(PanelShown());

  SetTimeScale(1);
  Seconds(3);  // the gate's 3 s: the panel shows
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Shown("Time"), "00:06");
  Seconds(0.5f);
  EXPECT_EQ(Scene(), "Start");
  Seconds(0.5f);  // the changer's 4 s
  EXPECT_EQ(Scene(), "Next");
}

}  // namespace
}  // namespace redline::testing
