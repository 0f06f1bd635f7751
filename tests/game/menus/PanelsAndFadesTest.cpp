// Panels shown, hidden and faded by buttons, the timed text and image shows, and the slide:
// alpha over game time, what a fade leaves in the panel's group, how the components meet on
// one panel, and that a time scale of 0 freezes every fade, wait and move.
#include <map>
#include <vector>

#include "MenuFixture.h"
#include "menus/FadeImageController.h"
#include "menus/MoveUIImage.h"
#include "menus/TogglePanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/ScreenRect.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct Panels : MenuFixture {
  // A canvas with a panel (its group's fields given), buttons "hide", "fade", "show" and
  // "toggle", and the components given, which refer to them by id.
  void Open(const std::string& components, const std::string& groupFields = "") {
    const std::string group = groupFields.empty() ? "" : R"(, {"type": "PanelGroup", "fields": )" + groupFields + "}";
    Start(R"({"name": "Menu", "components": [)" + components + R"(]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": "panel", "name": "Panel", "components": [{"type": "ScreenRect"})" + group + R"(]}, )" +
          Widget("hide", "Button", 0.1f, 0.1f) + ", " + Widget("fade", "Button", 0.3f, 0.1f) + ", " +
          Widget("show", "Button", 0.5f, 0.1f) + ", " + Widget("toggle", "Button", 0.7f, 0.1f) + "]}");
    panel = Find("Panel");
  }
  // A click between frames, handled as in the last frame (a fade takes its first step).
  void Click(const char* button) {
    Button* b = Find(button)->GetComponent<Button>();
    h.With(*d, [&] { UiDriver(*d).ClickDirect(*b); });
  }
  void Press(const char* button) {
    Click(button);
    h.Step();
  }
  PanelGroup& Group() { return *panel->GetComponent<PanelGroup>(); }
  // What the player sees of the panel and whether it takes pointers.
  bool Visible() { return panel->ActiveInHierarchy() && PanelGroup::EffectiveAlpha(*panel) > 0.0f; }
  bool Blocks() { return panel->ActiveInHierarchy() && PanelGroup::EffectiveBlocksPointer(*panel); }

  SceneObject* panel = nullptr;
};

constexpr const char* kHide = R"({"type": "HidePanel", "fields": {"targetPanel": {"object": "panel"}, "hideButton": {"component": "hideC"}}})";
constexpr const char* kToggle = R"({"type": "TogglePanel", "fields": {"targetPanel": {"object": "panel"}, "toggleButton": {"component": "toggleC"}}})";
inline std::string FadeOut(float seconds) {
  return R"({"type": "HidePanelButton", "fields": {"panelToHide": {"object": "panel"}, "hideButton": {"component": "fadeC"},
      "fadeDuration": )" + std::to_string(seconds) + "}}";
}
inline std::string ShowOnClick(bool useFade) {
  return R"({"type": "ShowPanelOnClick", "fields": {"targetPanel": {"object": "panel"}, "panelButton": {"component": "showC"},
      "useFade": )" + std::string(useFade ? "true" : "false") + "}}";
}

TEST_F(Panels, HidePanelHidesAtOnceAndLeavesTheGroupAlone) {
  Open(kHide, R"({"alpha": 0.5})");
  h.Step();
  Press("hide");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Group().alpha, 0.5f);
}

TEST_F(Panels, TogglePanelFollowsThePanelWhoeverShowedOrHidItLast) {
  Open(std::string(kToggle) + ", " + kHide + ", " + ShowOnClick(false));
  h.Step();
  EXPECT_FALSE(panel->ActiveSelf());
  Press("toggle");
  EXPECT_TRUE(panel->ActiveSelf());
  Press("toggle");
  EXPECT_FALSE(panel->ActiveSelf());
  Press("toggle");
  Press("hide");  // hidden behind its back
  Press("toggle");
  EXPECT_TRUE(panel->ActiveSelf()) << "one press shows it again";
  EXPECT_TRUE(Harness::Find<TogglePanel>(*d)->IsVisible());
  Press("hide");
  Press("show");  // shown behind its back
  Press("toggle");
  EXPECT_FALSE(panel->ActiveSelf()) << "one press hides it";
}

TEST_F(Panels, HidePanelButtonFadesFromTheCurrentAlphaAndLeavesAnInvisiblePassThroughGroup) {
  Open(FadeOut(1) + ", " + kToggle + ", " + ShowOnClick(false), R"({"alpha": 0.8})");
  h.Step();
  Press("toggle");
  ASSERT_TRUE(panel->ActiveSelf());
  Group().SetAlpha(0.8f);  // ShowPanelOnClick made its hidden group whole at the first frame

  Click("fade");
  EXPECT_FALSE(Group().interactable);
  EXPECT_FALSE(Group().blocksPointer);
  EXPECT_FLOAT_EQ(Group().alpha, 0.6f);
  h.Step();
  EXPECT_FLOAT_EQ(Group().alpha, 0.4f);
  Click("fade");  // a second fade beside the first starts from the alpha reached
  h.Step(2);
  EXPECT_TRUE(panel->ActiveSelf());
  h.Step();  // the first fade ends a second after it began and hides the panel
  EXPECT_FALSE(panel->ActiveSelf());
  h.Step(2);  // and the second a little later
  EXPECT_FLOAT_EQ(Group().alpha, 1.0f) << "hidden by its own state, its group whole again";
  EXPECT_TRUE(Group().interactable);
  EXPECT_TRUE(Group().blocksPointer);

  Press("fade");  // already hidden: nothing
  EXPECT_FALSE(panel->ActiveSelf());
  Press("show");
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(Blocks());
}

TEST_F(Panels, HidePanelButtonWithoutPanelOrButtonDoesNothing) {
  Open(R"({"type": "HidePanelButton"}, {"type": "HidePanelButton", "fields": {"hideButton": {"component": "fadeC"}}})");
  Seconds(1);
  Press("fade");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(panel->GetComponent<PanelGroup>(), nullptr);
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
}

TEST_F(Panels, ShowPanelOnClickFadesInOverAThirdOfASecondAndTakesInputOnlyAtTheEnd) {
  Open(ShowOnClick(true));
  h.Step();
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_NE(panel->GetComponent<PanelGroup>(), nullptr);  // added for the fade

  Click("show");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_NEAR(Group().alpha, 0.25f / 0.3f, 1e-5);
  EXPECT_FALSE(Group().interactable);
  EXPECT_FALSE(Group().blocksPointer);
  h.Step();
  EXPECT_FLOAT_EQ(Group().alpha, 1.0f);
  EXPECT_FALSE(Group().interactable);  // the frame after the last step
  h.Step();
  EXPECT_TRUE(Group().interactable);
  EXPECT_TRUE(Group().blocksPointer);
}

TEST_F(Panels, AtTimeScaleZeroFadesStandStillWhilePanelsWithoutAFadeStillMove) {
  Open(ShowOnClick(true) + ", " + kToggle);
  h.Step();
  SetTimeScale(0);
  h.Step();
  Press("show");
  Seconds(3);
  EXPECT_FLOAT_EQ(Group().alpha, 0.0f);
  EXPECT_FALSE(Group().blocksPointer);
  Press("toggle");
  EXPECT_FALSE(panel->ActiveSelf());
  Press("toggle");
  EXPECT_TRUE(panel->ActiveSelf());
  SetTimeScale(1);
  h.Step();
  EXPECT_NEAR(Group().alpha, 0.25f / 0.3f, 1e-5);  // from where it stood
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Group().alpha, 1.0f);
  EXPECT_TRUE(Group().blocksPointer);
}

// A panel over the top half of the screen with a button of its own, over a button of the menu;
// the player taps the controls below it. Whatever showed the panel last, a shown panel is seen
// and takes the taps on it, and the menu's button beneath gets none.
struct ShownPanel : MenuFixture {
  void Open(const std::string& components) {
    const std::string open = R"({"onClick": [{"target": {"object": "panel"}, "component": "SceneObject", "method": "SetActive",
        "arg": true}]})";
    Start(R"({"name": "Menu", "components": [)" + components + R"(]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
          Widget("beneath", "Button", 0.3f, 0.75f) + R"(,
          {"id": "panel", "name": "Panel", "components": [{"type": "ScreenRect", "fields": {"anchorMin": [0, 0.5],
            "anchorMax": [1, 1]}}, {"type": "Image"}, {"type": "PanelGroup"}], "children": [)" +
            Widget("inside", "Button", 0.7f, 0.5f) + "]}, " +
          Widget("fade", "Button", 0.1f, 0.1f) + ", " + Widget("toggle", "Button", 0.3f, 0.1f) + ", " +
          Widget("show", "Button", 0.5f, 0.1f) + ", " + Widget("open", "Button", 0.7f, 0.1f, open) + "]}");
    panel = Find("Panel");
    for (const char* name : {"beneath", "inside"})
      Find(name)->GetComponent<Button>()->onClick.AddListener([this, name] { ++taps[name]; });
    h.Step();
  }
  void Tap(const char* name) {
    SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    h.With(*d, [&] { UiDriver(*d).Click(*o->GetComponent<Button>()); });
    h.Step();
  }
  void TapAt(const SceneObject& element) {
    const Vector2 at = h.With(*d, [&] { return UiDriver(*d).CentreOf(element); });
    h.With(*d, [&] { UiDriver(*d).Tap(at); });
    h.Step();
  }
  // The panel is drawn and a tap on it lands on it: its own button works, the one beneath not.
  void ExpectShownAndTakingTaps(const char* how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(PanelGroup::EffectiveAlpha(*panel), 1.0f);
    taps.clear();
    TapAt(*Harness::FindObject(*d, "beneath"));
    Tap("inside");
    EXPECT_EQ(taps["beneath"], 0);
    EXPECT_EQ(taps["inside"], 1);
  }
  void FadeOut() {
    Tap("fade");
    Seconds(0.5f);
    ASSERT_FALSE(panel->ActiveSelf());
  }

  SceneObject* panel = nullptr;
  std::map<std::string, int> taps;
};

TEST_F(ShownPanel, APanelFadedOutIsSeenAndTakesTapsWhicheverComponentShowsItAgain) {
  const std::string fade = R"({"type": "HidePanelButton", "fields": {"panelToHide": {"object": "panel"},
      "hideButton": {"component": "fadeC"}}})";
  Open(fade + ", " + kToggle + ", " + ShowOnClick(false));  // the toggle and the show button hide it at first
  FadeOut();  // nothing to fade: already hidden
  Tap("toggle");
  ExpectShownAndTakingTaps("toggle after the first frames");
  FadeOut();
  Tap("toggle");
  ExpectShownAndTakingTaps("toggle after a fade-out");
  FadeOut();
  Tap("open");
  ExpectShownAndTakingTaps("a scene-bound activation after a fade-out");
  FadeOut();
  Tap("show");
  ExpectShownAndTakingTaps("ShowPanelOnClick after a fade-out");
  Tap("toggle");
  EXPECT_FALSE(panel->ActiveSelf()) << "the toggle is in step: one tap hides what another showed";
}

struct TimedShows : MenuFixture {
  Label* label = nullptr;
  Image* image = nullptr;

  void Open(const std::string& textFields, const std::string& imageFields) {
    Start(R"({"name": "Text", "components": [{"type": "Label", "fields": {"color": [0.2, 0.4, 0.6, 1]}},
          {"type": "TextFader", "fields": )" + textFields + R"(}]},
        {"name": "Shower", "components": [{"type": "FadeImageController", "fields": )" + imageFields + R"(}]},
        {"id": "picture", "name": "Picture", "active": false, "components": [{"id": "pictureC", "type": "Image"}]})");
    label = Find("Text")->GetComponent<Label>();
    image = Harness::Find<Image>(*d);  // none while inactive
  }
  // The alpha of each frame from the first frame on.
  std::vector<float> Alphas(int frames, const std::function<float()>& alpha) {
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
      h.Step();
      out.push_back(alpha());
    }
    return out;
  }
};

void ExpectAlphas(const std::vector<float>& got, const std::vector<std::pair<int, float>>& expected) {
  for (const auto& [frame, alpha] : expected) EXPECT_FLOAT_EQ(got.at(static_cast<std::size_t>(frame)), alpha) << "frame " << frame;
}

TEST_F(TimedShows, TextFaderWaitsFadesInStaysAndFadesOutWithTheDefaults) {
  Open("{}", "{}");
  EXPECT_FLOAT_EQ(label->GetColor().a, 0.0f);  // from creation
  const std::vector<float> a = Alphas(40, [&] { return label->GetColor().a; });
  // Frame 0 is the first frame; a frame is a quarter second.
  ExpectAlphas(a, {{0, 0}, {7, 0}, {8, 0}, {9, 0.25f}, {11, 0.75f}, {12, 1}, {23, 1}, {24, 1}, {25, 0.75f},
                   {27, 0.25f}, {28, 0}, {39, 0}});
  EXPECT_TRUE(Find("Text")->ActiveSelf());
  EXPECT_FLOAT_EQ(label->GetColor().b, 0.6f);  // only the alpha changes
}

TEST_F(TimedShows, TextFaderWithoutFadeTimeJumpsToEachEnd) {
  Open(R"({"delayBeforeShow": 1, "fadeDuration": 0, "visibleDuration": 1})", "{}");
  const std::vector<float> a = Alphas(12, [&] { return label->GetColor().a; });
  ExpectAlphas(a, {{3, 0}, {4, 1}, {7, 1}, {8, 0}, {11, 0}});
}

TEST_F(TimedShows, FadeImageControllerShowsItsImageOnceAndHidesItsObjectAfterSevenSeconds) {
  Open("{}", R"({"imageToFade": {"component": "pictureC"}})");
  image = Harness::Find<FadeImageController>(*d)->imageToFade.Get();
  const std::vector<float> a = Alphas(29, [&] { return image->GetColor().a; });
  ExpectAlphas(a, {{0, 0}, {8, 0.25f}, {11, 1}, {12, 1}, {24, 0.75f}, {27, 0}});
  EXPECT_FALSE(image->Object().ActiveSelf());  // frame 28: seven seconds after the first frame
}

TEST_F(TimedShows, FadeImageControllerIsInactiveOnlyFromSevenSeconds) {
  Open("{}", R"({"imageToFade": {"component": "pictureC"}})");
  image = Harness::Find<FadeImageController>(*d)->imageToFade.Get();
  h.Step();
  EXPECT_TRUE(image->Object().ActiveSelf());  // activated at the first frame, invisible
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
  Seconds(7 - kFrame);
  EXPECT_TRUE(image->Object().ActiveSelf());
  Seconds(kFrame);
  EXPECT_FALSE(image->Object().ActiveSelf());
}

TEST_F(TimedShows, AtTimeScaleZeroTheShowsStandStillAndGoOnWhereTheyWere) {
  Open("{}", R"({"imageToFade": {"component": "pictureC"}})");
  image = Harness::Find<FadeImageController>(*d)->imageToFade.Get();
  h.Step();
  Seconds(2.5f);  // both half way into their fade-in
  const float text = label->GetColor().a, picture = image->GetColor().a;
  SetTimeScale(0);
  Seconds(20);
  EXPECT_FLOAT_EQ(label->GetColor().a, text);
  EXPECT_FLOAT_EQ(image->GetColor().a, picture);
  SetTimeScale(1);
  Seconds(4.5f - kFrame);
  EXPECT_TRUE(image->Object().ActiveSelf());
  Seconds(kFrame);
  EXPECT_FALSE(image->Object().ActiveSelf());
}

struct Slide : MenuFixture {
  ScreenRect* Open(const std::string& fields = "{}") {
    Start(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Banner", "position": [600, 0, 0], "components": [{"type": "ScreenRect"}, {"type": "Image"},
          {"type": "MoveUIImage", "fields": )" + fields + "}]}]}");
    return Find("Banner")->GetComponent<ScreenRect>();
  }
};

TEST_F(Slide, MovesToItsTargetAtItsSpeedAndStaysThere) {
  ScreenRect* banner = Open();
  h.With(*d, [&] { banner->SetLocalPosition({600, 0, 0}); });
  Seconds(2 - kFrame);
  EXPECT_FLOAT_EQ(banner->LocalPosition().x, 75.0f);
  Seconds(kFrame);
  EXPECT_EQ(banner->LocalPosition(), Vector3(0, 0, 0));
  Seconds(1);
  EXPECT_EQ(banner->LocalPosition(), Vector3(0, 0, 0));

  Harness::Find<MoveUIImage>(*d)->targetPosition = {0, 30, 0};
  h.Step();
  EXPECT_EQ(banner->LocalPosition(), Vector3(0, 30, 0));  // within one frame's step
  SetTimeScale(0);
  Harness::Find<MoveUIImage>(*d)->targetPosition = {0, -300, 0};
  Seconds(5);
  EXPECT_EQ(banner->LocalPosition(), Vector3(0, 30, 0));
}

}  // namespace
}  // namespace redline::testing
