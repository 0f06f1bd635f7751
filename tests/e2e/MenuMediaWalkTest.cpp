// The menu's radio and picture and the garage's paint, walked as a new player would from the
// game's first scene (past the terms gate), with the tracks and the picture coming over HTTP from the real player-services
// backend (its /media/ route, on the port this run chose) and decoded by the real decoder:
// open the radio, hear the first track, pause and play it, skip to the next, close the panel
// with the music going on; then paint the car in the garage and find the paint still there
// after a relaunch on the same data.
#include <thread>

#include "E2eWorld.h"
#include "LoopbackServices.h"
#include "ads/AdToolkit.h"
#include "audio/AudioSource.h"
#include "garage/CarPaintStore.h"
#include "garage/CarPreviewSpawner.h"
#include "media/MediaAddress.h"
#include "media/MediaSystems.h"
#include "menus/StreamingMusicPlayer.h"
#include "online/services/HttpPlayerServices.h"
#include "render/MeshRenderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "services/AdSettings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PanelGroup.h"
#include "ui/UiEventSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// The scene the game starts in: its terms gate, then the menu.
constexpr const char* kFirstScene = "Start";

struct MenuMediaWalk : E2eWorld {
  LoopbackServices services;  // made first, so it outlives the devices

  ~MenuMediaWalk() override {
    while (!net.Devices().Devices().empty()) net.Devices().RemoveDevice(*net.Devices().Devices().back());
  }

  // A phone as the game sets one up: real downloads against the services' address, the
  // services client signing in on its way, the ads and the network; then the first scene.
  Device& Launch(Device& d) {
    MediaSystems::AddTo(d, MediaOptions{nullptr, [] { return NetworkReachability::ViaLocalArea; }});
    MediaAddress::SetBase(d, services.Url());
    HttpPlayerServices& client = services.Attach(d);
    On(d, [&] {
      client.Initialise();
      client.SignInAnonymously();
    });
    AdSettings::Install(AdToolkit::Of(d));
    UiEventSystem::Of(d).SetScreenSize({1280, 720});
    net.Devices().LoadScene(d, kFirstScene);
    return d;
  }
  Device& Relaunch(Device& d) { return Launch(net.Relaunch(d, /*quitFirst=*/true)); }
  // A new player ticks that the terms were read and agrees; a returning one waits. Then the
  // menu, its car hub ready.
  void IntoTheMenu(Device& d, bool newPlayer) {
    if (newPlayer) {
      ASSERT_TRUE(Wait([&] { return Harness::FindObject(d, "TermsPanel") != nullptr; }, 1000));
      On(d, [&] { UiDriver(d).Tap(UiDriver(d).CentreOf(*Harness::FindObject(d, "ReadToggle"))); });
      net.Step();
      Click(d, "AgreeButton");
    }
    ASSERT_TRUE(Wait([&] {
      return Scene(d) == "MainMenu" && On(d, [] { return CarManager::Instance() && CarManager::Instance()->IsReady(); });
    })) << "still in " << Scene(d);
  }

  // Real sockets and a decoder thread: give them a moment between frames.
  bool Wait(const std::function<bool()>& done, int frames = 10000) {
    return net.RunUntil([&] {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return false;
    }, frames);
  }
  void Click(Device& d, const char* object) {
    SceneObject* element = Harness::FindObject(d, object);
    ASSERT_NE(element, nullptr) << object;
    Button& button = *element->GetComponent<Button>();
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(button); }))
        << object << " is covered or not interactable";
    net.Step();
  }
  static std::string Text(Device& d, const char* object) { return Harness::LabelText(d, object); }
  std::string PlayPause(Device& d) { return Radio(d).playPauseButtonText.Get()->Text(); }
  StreamingMusicPlayer& Radio(Device& d) { return *Harness::Find<StreamingMusicPlayer>(d); }
  AudioSource& Speaker(Device& d) { return *On(d, [&] { return Radio(d).Source(); }); }
  // The selected car's model on the garage's podium, once there is one.
  SceneObject* Podium(Device& d) {
    return On(d, [&]() -> SceneObject* {
      CarPreviewSpawner* spawner = Harness::Find<CarPreviewSpawner>(d);
      return spawner ? spawner->PreviewInstance() : nullptr;
    });
  }
  bool Shown(Device& d, const char* object) {
    SceneObject* o = Harness::FindObject(d, object);
    return o && o->ActiveInHierarchy();
  }
};

TEST_F(MenuMediaWalk, PlayAndPauseTheRadioSeeTheMenuPictureAndKeepTheCarsPaintOverARelaunch) {
  Device& phone = Launch(net.AddDevice("phone"));
  ASSERT_NO_FATAL_FAILURE(IntoTheMenu(phone, true));
  // The panel is hidden once the menu has started.
  ASSERT_TRUE(Wait([&] { return Harness::FindObject(phone, "RadioButton") && !Shown(phone, "RadioPanel"); }, 100));

  Click(phone, "RadioButton");
  ASSERT_TRUE(Shown(phone, "RadioPanel"));
  // It fades in, letting pointers through until it has.
  SceneObject& panel = *Harness::FindObject(phone, "RadioPanel");
  ASSERT_TRUE(Wait([&] { return PanelGroup::EffectiveBlocksPointer(panel) && PanelGroup::EffectiveAlpha(panel) == 1.0f; }, 100));
  // The first track, downloaded from the game's own services and decoded, plays by itself.
  ASSERT_TRUE(Wait([&] { return Text(phone, "TrackName") == "City Drive"; })) << Text(phone, "TrackName");
  EXPECT_EQ(PlayPause(phone), "Pause");
  AudioSource& speaker = Speaker(phone);
  EXPECT_TRUE(speaker.IsPlaying());
  ASSERT_NE(speaker.clip, nullptr);
  ASSERT_TRUE(Wait([&] { return speaker.clip->SampleRate() > 0 && speaker.clip->Length() > 0.5f; }));
  EXPECT_NE(services.RequestLog().find("GET /media/music/CityDrive.mp3 200"), std::string::npos) << services.RequestLog();
  // The menu picture came the same way.
  const Image& banner = *Harness::FindObject(phone, "Banner")->GetComponent<Image>();
  ASSERT_TRUE(Wait([&] { return banner.GetSprite() != nullptr; }));
  EXPECT_EQ(banner.GetSprite()->GetTexture()->Width(), 480);
  EXPECT_EQ(banner.GetSprite()->GetTexture()->Height(), 200);

  Click(phone, "RadioPlayPause");
  EXPECT_EQ(PlayPause(phone), "Play");
  EXPECT_FALSE(speaker.IsPlaying());
  const float pausedAt = speaker.Time();
  EXPECT_GT(pausedAt, 0.0f);
  net.Step(20);
  EXPECT_EQ(speaker.Time(), pausedAt);
  Click(phone, "RadioPlayPause");
  EXPECT_EQ(PlayPause(phone), "Pause");
  EXPECT_TRUE(speaker.IsPlaying());

  Click(phone, "RadioNext");
  ASSERT_TRUE(Wait([&] { return Text(phone, "TrackName") == "Night Run" && Speaker(phone).IsPlaying(); }));
  EXPECT_NE(services.RequestLog().find("GET /media/music/NightRun.mp3 200"), std::string::npos);
  // Closed, the panel goes and the music plays on.
  Click(phone, "CloseButton");
  ASSERT_TRUE(Wait([&] { return !Shown(phone, "RadioPanel"); }, 100));
  EXPECT_TRUE(Speaker(phone).IsPlaying());

  // Paint the car in the garage.
  Click(phone, "GarageButton");
  ASSERT_TRUE(Wait([&] { return Podium(phone) != nullptr; }, 200));
  Click(phone, "PaintBlue");
  const std::string kept = phone.Preferences().GetString("CarPaint_Sedan");
  EXPECT_EQ(kept, "#264CBF");
  EXPECT_EQ(phone.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(phone);

  // The next launch on the same data shows it on the car from the start.
  Device& again = Relaunch(phone);
  ASSERT_NO_FATAL_FAILURE(IntoTheMenu(again, false));
  Click(again, "GarageButton");
  SceneObject* preview = nullptr;
  ASSERT_TRUE(Wait([&] { return (preview = Podium(again)) != nullptr; }, 200));
  net.Step();
  EXPECT_EQ(preview->FindChild("Body")->GetComponent<MeshRenderer>()->GetColor(), *CarPaintStore::Parse(kept));
  EXPECT_EQ(again.Preferences().GetString("CarPaint_Sedan"), kept);
  EXPECT_EQ(again.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(again);
}

}  // namespace
}  // namespace redline::testing
