// The settings screen (shadows, volume, screen size) and the frame-rate governors, on the
// engine's own settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioMixer.h"
#include "core/Time.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/Harness.h"
#include "render/QualitySettings.h"
#include "render/ScreenState.h"
#include "settings/FPSManager.h"
#include "settings/FPSSettingsSlider.h"
#include "settings/FPSShadowManager.h"
#include "settings/SettingsTypes.h"
#include "settings/ShadowToggle.h"
#include "ui/Dropdown.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline::testing {
namespace {

// Builds small scenes on one simulated phone, lets a settings component act, and reads the outcome
// from the engine state, the preferences, the labels and the log. A test calls Load, which also
// runs the first frame, then makes its changes through On so that they happen on that phone.
// SetShadows writes to the engine directly, which lets a test stand in for a governor or for the
// player. Frame time starts at 0.25 s and changes only when a test sets it, so frame rates are
// exact.
struct Settings : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.25f)};
  Device* d = &h.AddDevice("phone");

  static void SetUpTestSuite() { RegisterSettingsTypes(); }
  // Takes the scene's objects as JSON without the outer brackets. The frame it runs gives
  // components their first-frame work, so a test can check results as soon as it returns. Anything
  // a component reads at start must be set before this call.
  void Load(const std::string& objects) {
    h.AddSceneText("Settings", R"({"objects": [)" + objects + "]}");
    h.LoadScene(*d, "Settings");
    h.Step();
  }
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(*d, std::forward<F>(f));
  }
  ShadowQuality Shadows() {
    return On([] { return QualitySettings::Current().Shadows(); });
  }
  // Bypasses both the stored ShadowsEnabled value and a governor's own record, so neither learns
  // of the change.
  void SetShadows(ShadowQuality q) {
    On([&] { QualitySettings::Current().SetShadows(q); });
  }
  std::string Text(const char* object) { return Harness::FindObject(*d, object)->GetComponent<Label>()->Text(); }
  Slider& SliderOf(const char* object) { return *Harness::FindObject(*d, object)->GetComponent<Slider>(); }
};

constexpr const char* kShadowScreen = R"(
    {"id": "label", "name": "Label", "components": [{"type": "Label"}]},
    {"name": "Toggle", "components": [{"type": "ShadowToggle", "fields": {"toggleText": {"object": "label"}}}]})";

TEST_F(Settings, TheShadowChoiceIsAppliedOnTheFirstFrameOverWhatAGovernorDidAndStoredAtEachFlip) {
  Load(kShadowScreen);
  EXPECT_EQ(Shadows(), ShadowQuality::All);
  EXPECT_EQ(Text("Label"), "Shadows: ON");
  On([&] { Harness::Find<ShadowToggle>(*d)->ToggleShadows(); });
  EXPECT_EQ(Shadows(), ShadowQuality::Off);
  EXPECT_EQ(Text("Label"), "Shadows: OFF");
  EXPECT_TRUE(d->Logs().Contains("Shadows are now disabled"));

  // The test makes no save call, so a 0 found after the relaunch was written out by the flip
  // itself. From here on d must point at the device that Relaunch returns.
  d = &h.Relaunch(*d);
  EXPECT_EQ(d->Preferences().GetInt("ShadowsEnabled"), 0) << "saved at once";
  SetShadows(ShadowQuality::All);  // a governor's doing
  // Shadows are on just before this load, so the Off that follows can only come from the stored 0.
  Load(kShadowScreen);
  EXPECT_EQ(Shadows(), ShadowQuality::Off);
}

TEST_F(Settings, ShadowsGoOffForAnyStoredValueButOneAndTheToggleWorksWithoutItsWidgets) {
  // Only a stored 1 means on: 2 is neither of the values the toggle writes, and it counts as off.
  // The flip below therefore goes from off to on and stores 1.
  d->Preferences().SetInt("ShadowsEnabled", 2);
  // No toggleText is given, so both the first frame and the flip run with no label to write to.
  Load(R"({"name": "Toggle", "components": [{"type": "ShadowToggle"}]})");
  EXPECT_EQ(Shadows(), ShadowQuality::Off);
  On([&] { Harness::Find<ShadowToggle>(*d)->ToggleShadows(); });
  EXPECT_EQ(d->Preferences().GetInt("ShadowsEnabled"), 1);
}

constexpr const char* kVolumeScreen = R"(
    {"id": "slider", "name": "Slider", "components": [{"type": "Slider"}]},
    {"id": "label", "name": "Label", "components": [{"type": "Label"}]},
    {"name": "Volume", "components": [{"type": "VolumeSlider", "fields": {
        "volumeSlider": {"object": "slider"}, "volumeText": {"object": "label"}}}]})";

TEST_F(Settings, TheStoredVolumeIsInForceFromTheFirstFrameAndChangesAreKeptForTheNextSave) {
  Load(kVolumeScreen);
  EXPECT_EQ(AudioMixer::Of(*d).MasterVolume(), 1.0f);
  EXPECT_EQ(Text("Label"), "Volume: 100%");

  // The first load found no stored value and used full volume. Loading the scene again builds a
  // new slider that has to pick up 0.3.
  d->Preferences().SetFloat("Volume", 0.3f);
  Load(kVolumeScreen);
  EXPECT_FLOAT_EQ(AudioMixer::Of(*d).MasterVolume(), 0.3f);
  EXPECT_FLOAT_EQ(SliderOf("Slider").Value(), 0.3f);
  EXPECT_EQ(Text("Label"), "Volume: 30%");

  const int saves = d->Preferences().SaveCount();
  // Both values fall on a half percent: 12.5 shows as 12 and 37.5 as 38, so ties go to the even
  // number. Rounding halves up would give 13, and cutting off would give 37. Both are exact in
  // binary, which is why the checks below can use plain equality.
  for (const auto& [value, text] : {std::pair{0.125f, "Volume: 12%"}, std::pair{0.375f, "Volume: 38%"}}) {
    On([&] { SliderOf("Slider").SetValue(value); });
    EXPECT_EQ(Text("Label"), text);
    EXPECT_EQ(AudioMixer::Of(*d).MasterVolume(), value);
    EXPECT_EQ(d->Preferences().GetFloat("Volume"), value);
  }
  // The new volume can be read back from the preferences at once, yet the save count has not
  // moved, so it reaches storage with whatever save comes next.
  EXPECT_EQ(d->Preferences().SaveCount(), saves) << "no save of its own";
}

// One screen set-up and the list it should produce. The selected number is an index into options,
// not into offered, and the two differ once sizes are merged.
struct ResolutionCase {
  const char* name;
  std::vector<Resolution> offered;
  Resolution current;
  std::vector<std::string> options;
  int selected;
};
// GoogleTest finds this overload by its name and prints the case name in a failure message instead
// of raw bytes.
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

struct Resolutions : Settings, ::testing::WithParamInterface<ResolutionCase> {
  Dropdown& List() { return *Harness::Find<Dropdown>(*d); }
};

TEST_P(Resolutions, OneOptionPerSizeWithTheCurrentSizeSelected) {
  const ResolutionCase& c = GetParam();
  // The screen is set up before the load because the list has already been filled when Load
  // returns.
  On([&] {
    ScreenState::Current().SetSupportedResolutions(c.offered);
    ScreenState::Current().SetResolution(c.current.width, c.current.height, true);
  });
  // The leftover "old" entry shows that filling the list replaces its contents, even when no size
  // is offered and the result is empty.
  Load(R"({"id": "list", "name": "List", "components": [{"type": "Dropdown", "fields": {"options": ["old"]}}]},
          {"name": "Sizes", "components": [{"type": "ResolutionDropdown", "fields": {"resolutionDropdown": {"object": "list"}}}]})");
  std::vector<std::string> shown;
  for (int i = 0; i < List().OptionCount(); ++i) shown.push_back(List().OptionText(i));
  EXPECT_EQ(shown, c.options);
  EXPECT_EQ(List().Value(), c.selected);
  // Selecting an entry during set-up must not resize the screen. In the case without a match,
  // entry 0 is 1280 x 720 while the screen stays 800 wide.
  EXPECT_EQ(On([] { return ScreenState::Current().CurrentResolution(); }).width, c.current.width) << "nothing applied";
}

// In the first case the current size is third in offered, at index 2. The two 1280 x 720 entries
// differ only in refresh rate and merge into one option, so the expected index is 1.
INSTANTIATE_TEST_SUITE_P(
    Screen, Resolutions,
    ::testing::Values(ResolutionCase{"RefreshRatesShareAnOption",
                                     {{1280, 720, 60}, {1280, 720, 75}, {1920, 1080, 60}},
                                     {1920, 1080, 60},
                                     {"1280 x 720", "1920 x 1080"},
                                     1},
                      ResolutionCase{"NoMatchSelectsTheFirst", {{1280, 720, 60}, {1920, 1080, 60}}, {800, 600, 60},
                                     {"1280 x 720", "1920 x 1080"}, 0},
                      ResolutionCase{"NothingOffered", {}, {1280, 720, 60}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AChosenSizeResizesTheScreenKeepingFullScreen) {
  On([&] {
    ScreenState::Current().SetSupportedResolutions({{1280, 720, 60}, {1920, 1080, 60}});
    ScreenState::Current().SetResolution(1280, 720, true);
  });
  Load(R"({"id": "list", "name": "List", "components": [{"type": "Dropdown"}]},
          {"name": "Sizes", "components": [{"type": "ResolutionDropdown", "fields": {"resolutionDropdown": {"object": "list"}}}]})");
  // Setting the value from code reaches the component's change handler just as a player's choice
  // would; entry 1 is 1920 x 1080.
  On([&] { Harness::Find<Dropdown>(*d)->SetValue(1); });
  const auto [size, fullScreen] = On([] {
    return std::pair{ScreenState::Current().CurrentResolution(), ScreenState::Current().FullScreen()};
  });
  EXPECT_EQ(size.width, 1920);
  EXPECT_EQ(size.height, 1080);
  EXPECT_TRUE(fullScreen);
}

// --- governors -----------------------------------------------------------------------------------

// Frames of 0.25 s make 4 frames a second exactly; of 0.5 s, 2.
TEST_F(Settings, AGovernorSwitchesAtWindowEndsOnItsOwnRecordAndARateAtTheThresholdIsEnough) {
  // Frame times of 0.25 and 0.5 are exact in binary, so the measured rate can equal the threshold
  // of 4 without rounding error.
  Load(R"({"name": "Fps", "components": [{"type": "FPSManager", "fields": {"targetMinFPS": 4}}]})");
  h.Step(4);
  EXPECT_EQ(Shadows(), ShadowQuality::All) << "exactly 4 a second";
  h.SetFrameTime(0.5f);
  h.Step(1);
  EXPECT_EQ(Shadows(), ShadowQuality::All) << "not before the window ends";
  h.Step(1);
  EXPECT_EQ(Shadows(), ShadowQuality::Off);
  EXPECT_TRUE(d->Logs().Contains("Shadows disabled to improve FPS."));

  // The player switches shadows on while the governor holds them off: the next good window
  // "re-enables" them, the next bad one switches them off.
  SetShadows(ShadowQuality::All);
  h.SetFrameTime(0.25f);
  h.Step(4);
  // The quality was already All, so only the log line shows that the governor acted here and that
  // its record now says on. That makes the next slow window switch shadows off again.
  EXPECT_TRUE(d->Logs().Contains("Shadows enabled."));
  h.SetFrameTime(0.5f);
  h.Step(2);
  EXPECT_EQ(Shadows(), ShadowQuality::Off);
}

TEST_F(Settings, AGovernorIgnoresThePlayersChoiceUntilItsOwnRecordFlipsAndMeasuresAtTimeScaleZero) {
  Load(R"({"name": "Fps", "components": [{"type": "FPSShadowManager", "fields": {"targetFPS": 4}}]})");
  // This comes after the load, so the governor has already started, and its record still says on.
  SetShadows(ShadowQuality::Off);  // the player's switch
  h.Step(8);
  EXPECT_EQ(Shadows(), ShadowQuality::Off) << "good windows change nothing while its record says on";
  On([] { Time::SetScale(0.0f); });
  h.SetFrameTime(0.5f);
  h.Step(2);
  // Shadows were off already, so the log is the evidence that the record flipped. It also shows
  // that windows run on unscaled time: in scaled time, which stands still at 0, no window would
  // end.
  EXPECT_TRUE(d->Logs().Contains("Shadows disabled due to low FPS."));
  h.SetFrameTime(0.25f);
  h.Step(4);
  EXPECT_EQ(Shadows(), ShadowQuality::All) << "switched on over the player's choice";
}

// The manager argument is raw JSON for the reference, so "null" leaves it unset although the Fps
// object is still in the scene. The label starts as "-" so that a test can tell whether it was
// written.
std::string FpsSlider(const char* manager = R"({"object": "fps"})", int target = 30) {
  return R"({"id": "fps", "name": "Fps", "components": [{"type": "FPSManager", "fields": {"targetMinFPS": )" +
         std::to_string(target) + R"(}}]},
    {"id": "slider", "name": "Slider", "components": [{"type": "Slider"}]},
    {"id": "label", "name": "Label", "components": [{"type": "Label", "fields": {"text": "-"}}]},
    {"name": "Setting", "components": [{"type": "FPSSettingsSlider", "fields": {
        "fpsSlider": {"object": "slider"}, "fpsValueText": {"object": "label"}, "fpsManager": )" +
         manager + "}}]}";
}

TEST_F(Settings, TheThresholdSliderRunsFrom10To120AndSetsTheGovernorRoundedHalfToEven) {
  Load(FpsSlider());
  Slider& slider = SliderOf("Slider");
  EXPECT_EQ(slider.MinValue(), 10.0f);
  EXPECT_EQ(slider.MaxValue(), 120.0f);
  EXPECT_EQ(slider.Value(), 30.0f);
  EXPECT_EQ(Text("Label"), "Min FPS: 30");
  // 30.5 is the telling value: rounding halves up would give 31, while half to even gives 30. The
  // neighbours 29.5 and 31.5 go up to 30 and 32 under either rule.
  for (const auto& [value, target] : {std::pair{29.5f, 30}, std::pair{30.5f, 30}, std::pair{31.5f, 32}}) {
    On([&] { slider.SetValue(value); });
    EXPECT_EQ(Harness::Find<FPSManager>(*d)->targetMinFPS, target) << value;
    EXPECT_EQ(Text("Label"), "Min FPS: " + std::to_string(target));
  }
}

TEST_F(Settings, AThresholdOutsideTheRangeShowsAtTheEndAndStaysUntilTheSliderMoves) {
  Load(FpsSlider(R"({"object": "fps"})", 200));
  EXPECT_EQ(SliderOf("Slider").Value(), 120.0f);
  // The slider can only show 120, but placing it there during set-up does not write back.
  // Otherwise just opening the screen would lower the governor's 200 to 120.
  EXPECT_EQ(Harness::Find<FPSManager>(*d)->targetMinFPS, 200);
}

TEST_F(Settings, WithoutItsGovernorTheThresholdSliderDoesNothing) {
  Load(FpsSlider("null"));
  // A maximum of 1 instead of 120 shows that the component left the slider's range alone when it
  // had no governor to set.
  EXPECT_EQ(SliderOf("Slider").MaxValue(), 1.0f);
  EXPECT_EQ(Text("Label"), "-");
}

}  // namespace
}  // namespace redline::testing
