// The game a player meets from the shipped first scene: a new player waits out the splash,
// ticks the terms and agrees, follows the menu's tutorial over its real buttons, sets every
// setting in the settings panel, and finds them kept when the game starts again on the same
// data folder; that returning player passes the terms gate without a click and meets no
// tutorial. All of it through taps, drags and choices where the player sees the widgets.
#include <string>

#include "E2eWorld.h"
#include "ads/AdToolkit.h"
#include "audio/AudioMixer.h"
#include "audio/RecordingAudioBackend.h"
#include "net/views/NetworkSystem.h"
#include "render/QualitySettings.h"
#include "render/ScreenState.h"
#include "services/AdSettings.h"
#include "settings/FPSManager.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/ScreenRect.h"
#include "ui/Selectable.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"
#include "ui/UiEventSystem.h"
#include "ui/WorldLabel.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

struct StartWalk : E2eWorld {
  // A phone that has never run the game, its screen at the layout's reference size, offering
  // three screen sizes.
  Device& NewPlayer() {
    Device& d = net.AddDevice("player");
    Prepare(d);
    return d;
  }
  void Prepare(Device& d) {
    FakePlayerServices::Install(d);
    ShippedMedia::Serve(d);  // the menu's radio and picture
    AdSettings::Install(AdToolkit::Of(d));
    UiEventSystem::Of(d).SetScreenSize({1280, 720});
    d.Slot<ScreenState>().SetSupportedResolutions({{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}});
    d.Slot<ScreenState>().SetResolution(1280, 720);
  }
  // One who agreed to the terms and saw the tutorial on an earlier launch.
  Device& ReturningPlayer() {
    Device& d = NewPlayer();
    d.Preferences().SetInt("AgreedToTerms", 1);
    d.Preferences().SetInt("TutorialShown", 1);
    return d;
  }
  Device& Relaunch(Device& d) {
    Device& again = net.Relaunch(d, true);
    Prepare(again);
    return again;
  }

  static SceneObject* Shown(Device& d, const char* name) { return Harness::FindObject(d, name); }
  template <class T>
  static T& Widget(Device& d, const char* name) {
    SceneObject* o = Shown(d, name);
    EXPECT_NE(o, nullptr) << name << " is not shown";
    if (!o) throw std::runtime_error(std::string(name) + " is not shown");
    return *o->GetComponent<T>();
  }
  static int Clicks(Device& d) { return AudioMixer::Of(d).Recording()->Count(AudioEvent::Kind::OneShot); }
  static std::string Text(Device& d, const char* name) { return UiDriver::Shown(Widget<Label>(d, name)); }
  // A label under a named element (a button's own text).
  static std::string TextIn(Device& d, const char* name) {
    SceneObject* o = Shown(d, name);
    return o ? UiDriver::Shown(*o->GetComponentInChildren<Label>()) : std::string("(not shown)");
  }

  // Taps the named button where the player sees it; the tap must land on it.
  void Tap(Device& d, const char* name) {
    Button& button = Widget<Button>(d, name);
    ASSERT_TRUE(button.IsInteractable()) << name;
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(button); })) << name << " is covered";
    net.Step();
  }
  // Waits until a panel has faded in and takes taps.
  bool PanelOpen(Device& d, const char* name) {
    return net.RunUntil(
        [&] {
          SceneObject* panel = Shown(d, name);
          return panel && PanelGroup::EffectiveInteractable(*panel) && PanelGroup::EffectiveAlpha(*panel) == 1.0f;
        },
        100);
  }
  bool PanelClosed(Device& d, const char* name) {
    return net.RunUntil([&] { return Shown(d, name) == nullptr; }, 100);
  }

  // Waits for the terms gate of the first scene to show its panel, as for a new player.
  bool TermsShown(Device& d) {
    return net.RunUntil([&] { return Shown(d, "TermsPanel") != nullptr; }, 400);
  }
  bool InTheMenu(Device& d) {
    return net.RunUntil(
        [&] {
          return Scene(d) == "MainMenu" && On(d, [] { return CarManager::Instance() && CarManager::Instance()->IsReady(); });
        },
        600);
  }
};

TEST_F(StartWalk, ANewPlayerAgreesFollowsTheTutorialSetsEverySettingAndFindsThemKeptNextTime) {
  Device& d = NewPlayer();
  net.Devices().LoadScene(d, "Start");
  ASSERT_TRUE(TermsShown(d));
  EXPECT_FALSE(Widget<Button>(d, "AgreeButton").IsInteractable()) << "agreeing waits for the tick";
  EXPECT_EQ(Scene(d), "Start");
  On(d, [&] { UiDriver(d).Tap(UiDriver(d).CentreOf(*Shown(d, "ReadToggle"))); });
  net.Step();
  EXPECT_TRUE(Widget<Toggle>(d, "ReadToggle").IsOn());
  Tap(d, "AgreeButton");
  ASSERT_TRUE(InTheMenu(d)) << "still in " << Scene(d);
  EXPECT_EQ(d.Preferences().GetInt("AgreedToTerms", 0), 1);

  // The tutorial points at the settings opener, then at the panel's close button; the menu's
  // own actions run under it (the panel opens and closes).
  ASSERT_NE(Shown(d, "TutorialOverlay"), nullptr) << "a new player meets the tutorial";
  EXPECT_EQ(Text(d, "GuideText"), "Welcome! Tap SETTINGS for sound, graphics and region.");
  const int clicks = Clicks(d);
  Tap(d, "SettingsButton");
  ASSERT_TRUE(PanelOpen(d, "SettingsPanel"));
  EXPECT_EQ(Text(d, "GuideText"), "Now tap CLOSE, then pick a mode to play.");
  Tap(d, "CloseButton");
  EXPECT_EQ(Clicks(d), clicks + 2) << "the tutorial's steps keep the buttons' click sounds";
  ASSERT_TRUE(PanelClosed(d, "SettingsPanel"));
  EXPECT_EQ(Shown(d, "TutorialOverlay"), nullptr);
  EXPECT_EQ(d.Preferences().GetInt("TutorialShown", 0), 1);
  EXPECT_TRUE(d.Logs().Contains("Tutorial Completed!"));

  // Every setting, first as a new player finds it, then changed.
  Tap(d, "SettingsButton");
  ASSERT_TRUE(PanelOpen(d, "SettingsPanel"));
  EXPECT_EQ(TextIn(d, "ShadowsButton"), "Shadows: ON");
  EXPECT_EQ(Text(d, "VolumeText"), "Volume: 100%");
  EXPECT_EQ(Text(d, "MinFpsText"), "Min FPS: 30");
  EXPECT_EQ(Widget<Dropdown>(d, "RegionDropdown").OptionText(Widget<Dropdown>(d, "RegionDropdown").Value()), "Asia");
  EXPECT_EQ(Widget<Dropdown>(d, "ResolutionDropdown").OptionText(Widget<Dropdown>(d, "ResolutionDropdown").Value()),
            "1280 x 720");

  Tap(d, "ShadowsButton");
  EXPECT_EQ(TextIn(d, "ShadowsButton"), "Shadows: OFF");
  EXPECT_EQ(d.Slot<QualitySettings>().Shadows(), ShadowQuality::Off);
  On(d, [&] { UiDriver(d).SetSlider(Widget<Slider>(d, "VolumeSlider"), 0.3f); });
  net.Step();
  EXPECT_EQ(Text(d, "VolumeText"), "Volume: 30%");
  EXPECT_NEAR(AudioMixer::Of(d).MasterVolume(), 0.3f, 0.01f);
  On(d, [&] { UiDriver(d).SetSlider(Widget<Slider>(d, "MinFpsSlider"), 45.0f); });
  net.Step();
  EXPECT_EQ(Text(d, "MinFpsText"), "Min FPS: 45");
  EXPECT_EQ(Harness::Find<FPSManager>(d)->targetMinFPS, 45);
  On(d, [&] { UiDriver(d).Choose(Widget<Dropdown>(d, "ResolutionDropdown"), 0); });
  net.Step();
  EXPECT_EQ(d.Slot<ScreenState>().Width(), 800);
  EXPECT_EQ(d.Slot<ScreenState>().Height(), 600);
  On(d, [&] { UiDriver(d).Choose(Widget<Dropdown>(d, "RegionDropdown"), 2); });
  net.Step();
  // The old connection's end is told on the way ("Disconnected: ClientDisconnect").
  ASSERT_TRUE(net.RunUntil([&] { return Text(d, "RegionStatus") == " Connected to: eu"; }, 300)) << Text(d, "RegionStatus");
  Tap(d, "CloseButton");
  ASSERT_TRUE(PanelClosed(d, "SettingsPanel"));
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(d);

  // The next launch on the same data: no terms panel, no click, the menu a few seconds later.
  Device& again = Relaunch(d);
  net.Devices().LoadScene(again, "Start");
  ASSERT_TRUE(net.RunUntil([&] { return Scene(again) == "MainMenu"; }, 600)) << "still in " << Scene(again);
  EXPECT_FALSE(again.Logs().Contains("Tutorial Completed!"));
  ASSERT_TRUE(InTheMenu(again));
  EXPECT_EQ(Shown(again, "TutorialOverlay"), nullptr) << "the tutorial ran once";
  // The kept settings are in force from the menu's first frame, before the panel opens.
  EXPECT_EQ(again.Slot<QualitySettings>().Shadows(), ShadowQuality::Off);
  EXPECT_NEAR(AudioMixer::Of(again).MasterVolume(), 0.3f, 0.01f);
  ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(again).Client().Region() == "eu"; }, 300))
      << NetworkSystem::Of(again).Client().Region() << "\n" << Harness::ErrorLines(again);
  Tap(again, "SettingsButton");
  ASSERT_TRUE(PanelOpen(again, "SettingsPanel"));
  EXPECT_EQ(TextIn(again, "ShadowsButton"), "Shadows: OFF");
  EXPECT_EQ(Text(again, "VolumeText"), "Volume: 30%");
  EXPECT_NEAR(Widget<Slider>(again, "VolumeSlider").Value(), 0.3f, 0.01f);
  EXPECT_EQ(Widget<Dropdown>(again, "RegionDropdown").OptionText(Widget<Dropdown>(again, "RegionDropdown").Value()),
            "Europe");
  // The minimum frame rate starts again from the menu's own value each visit.
  EXPECT_EQ(Text(again, "MinFpsText"), "Min FPS: 30");
  Tap(again, "CloseButton");
  ASSERT_TRUE(PanelClosed(again, "SettingsPanel"));
  EXPECT_EQ(again.Logs().Count(LogLevel::Error), 0);
}


// The menu and its settings panel at every screen size a phone or a window may have: scaled
// from the 1280 x 720 layout, every control and text stays whole on the screen.
TEST_F(StartWalk, TheMenuAndItsSettingsStayOnTheScreenAtEverySize) {
  Device& d = ReturningPlayer();
  net.Devices().LoadScene(d, "MainMenu");
  ASSERT_TRUE(InTheMenu(d));
  Tap(d, "SettingsButton");
  ASSERT_TRUE(PanelOpen(d, "SettingsPanel"));
  for (const Vector2 screen : {Vector2{1280, 720}, Vector2{800, 600}, Vector2{640, 360}, Vector2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
    UiEventSystem::Of(d).SetScreenSize(screen);
    net.Step();
    int checked = 0;
    for (ScreenRect* rect : d.GetWorld().FindComponents<ScreenRect>()) {
      SceneObject& o = rect->Object();
      const bool read = o.GetComponent<Label>() && !o.GetComponent<Label>()->Text().empty();
      const bool pressed = o.GetComponent<Selectable>() != nullptr;
      if (!o.ActiveInHierarchy() || !(read || pressed) || o.Name() == "Dropdown List") continue;
      const auto c = rect->ScreenCorners();
      EXPECT_TRUE(c[0].x >= -0.5f && c[0].y >= -0.5f && c[2].x <= screen.x + 0.5f && c[2].y <= screen.y + 0.5f)
          << o.Name() << " from " << c[0].x << "," << c[0].y << " to " << c[2].x << "," << c[2].y;
      ++checked;
    }
    EXPECT_GT(checked, 20);
    // Still the player's to tap where it is drawn.
    Tap(d, "ShadowsButton");
  }
}


// The connection widgets of the menu: the light turns green once the menu is in the lobby, and
// a device that loses its network is held still behind the notice until the network is back.
TEST_F(StartWalk, TheMenuShowsTheConnectionAndHoldsStillWhileTheDeviceIsOffline) {
  Device& d = ReturningPlayer();
  net.Devices().LoadScene(d, "MainMenu");
  ASSERT_TRUE(InTheMenu(d));
  ASSERT_TRUE(net.RunUntil([&] { return NetworkSystem::Of(d).Client().State() == ClientState::InLobby; }, 300));
  net.Step();
  EXPECT_EQ(Widget<Image>(d, "ConnectionLight").GetColor(), Color(0, 1, 0, 1)) << "green in the lobby";
  EXPECT_EQ(Shown(d, "NoInternetPanel"), nullptr);

  d.App().SetReachability(NetworkReachability::NotReachable);
  ASSERT_TRUE(net.RunUntil([&] { return Shown(d, "NoInternetPanel") != nullptr; }, 400)) << "checked every 5 s";
  EXPECT_EQ(d.Clock().timeScale, 0.0f);
  EXPECT_EQ(Text(d, "NoInternetText"), "No internet connection.\nThe game goes on when it is back.");
  d.App().SetReachability(NetworkReachability::ViaLocalArea);
  ASSERT_TRUE(net.RunUntil([&] { return Shown(d, "NoInternetPanel") == nullptr; }, 400));
  EXPECT_EQ(d.Clock().timeScale, 1.0f);
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(d);
}

// The garage marks the selected car: its name tag floats above the preview plinth, turned to
// the camera.
TEST_F(StartWalk, TheGarageTagsTheSelectedCarAboveItsPlinth) {
  Device& d = ReturningPlayer();
  net.Devices().LoadScene(d, "Garage");
  net.Step(3);
  SceneObject* tag = Harness::FindObject(d, "SelectedTag");
  SceneObject* plinth = Harness::FindObject(d, "PreviewPoint");
  ASSERT_TRUE(tag && plinth);
  EXPECT_EQ(tag->GetTransform().Position(), plinth->GetTransform().Position() + Vector3(0, 2.4f, 0));
  const Vector3 fromCamera = tag->GetTransform().Position() - Harness::FindObject(d, "Camera")->GetTransform().Position();
  EXPECT_GT(Vector3::Dot(tag->GetTransform().Forward(), fromCamera.Normalized()), 0.99f) << "turned to the camera";
  EXPECT_EQ(tag->GetComponent<WorldLabel>()->text, "YOUR CAR");
}

}  // namespace
}  // namespace redline::testing
