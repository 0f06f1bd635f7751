// The internet check's pause, the connection light and the button lock, on devices with the
// room client of the in-process server.
#include <gtest/gtest.h>

#include <string>

#include "core/Time.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "settings/SettingsTypes.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Frames are a fixed 0.25 seconds, so the step counts in these tests are times: four steps make a
// second. Load runs one frame itself, and that frame belongs in the count.
struct Widgets : ::testing::Test {
  NetHarness net{HarnessOptions::Fixed(0.25f)};
  Device& d = net.AddDevice("phone");

  Widgets() {
    // A local static is initialised once per process, so the types are registered a single time
    // although each test builds a new fixture.
    static const bool registered = [] {
      RegisterAllTypes();
      return true;
    }();
    (void)registered;
  }
  void Load(const std::string& scene, const std::string& objects) {
    net.Devices().AddSceneText(scene, R"({"objects": [)" + objects + "]}");
    net.Devices().LoadScene(d, scene);
    net.Step();
  }
  RoomClient& Client() { return NetworkSystem::Of(d).Client(); }
  // Time answers for the current device, so the scale is read with this one made current.
  float Scale() {
    return net.Devices().With(d, [] { return Time::Scale(); });
  }
};

// A list of objects without its brackets: Load adds them, and a test can append further objects
// first.
constexpr const char* kCheck = R"({"id": "panel", "name": "Panel"},
    {"name": "Check", "components": [{"type": "InternetCheck", "fields": {"noInternetPanel": {"object": "panel"}}}]})";

// The check stops the game by setting the time scale to 0, so its own wait has to run on real
// time; counted in game time, it would never end.
TEST_F(Widgets, OfflineTheGameStandsStillUntilACheckFindsTheNetworkAgain) {
  d.App().SetReachability(NetworkReachability::NotReachable);
  Load("Menu", kCheck);
  SceneObject* panel = Harness::FindObject(d, "Panel");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Scale(), 0.0f);
  d.App().SetReachability(NetworkReachability::ViaCarrierData);
  // With Load's frame this makes 19 frames, or 4.75 seconds, which is still short of the next
  // check.
  net.Step(18);
  EXPECT_EQ(Scale(), 0.0f) << "not before the next check, 5 real seconds on";
  // Brings the total to 22 frames, or 5.5 seconds, past the check at 5 seconds.
  net.Step(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(Widgets, ACheckReadsTheLinkAsItIsWhenItChecks) {
  NetworkReachability link = NetworkReachability::NotReachable;
  // The app asks this function instead of holding a set value, so changing the variable later
  // tells nobody. Only a check that reads the link at that moment can notice.
  d.App().SetReachabilityCheck([&] { return link; });
  Load("Menu", kCheck);
  EXPECT_EQ(Scale(), 0.0f);
  net.Step(18);  // 4.75 s: the network is back just before the second check
  link = NetworkReachability::ViaLocalArea;
  net.Step();
  // The 20th frame still stands; the scale returns with the one after it, 5 seconds on from the
  // first frame.
  EXPECT_EQ(Scale(), 0.0f);
  net.Step();
  EXPECT_EQ(Scale(), 1.0f) << "the check at 5 s sees the link of that moment";
  EXPECT_FALSE(Harness::FindObject(d, "Panel"));  // hidden objects are not found
}

// The check goes away with its scene, so no later check could start the game again. The scale has
// to be put back as the scene is left.
TEST_F(Widgets, LeavingTheChecksSceneWhileOfflineLeavesTheGameRunning) {
  d.App().SetReachability(NetworkReachability::NotReachable);
  net.Devices().AddSceneText("Garage", R"({"objects": []})");
  Load("Menu", std::string(kCheck) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "ScreenRect", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"},
        {"id": "go", "type": "Button"}]}]},
      {"name": "Changer", "components": [{"type": "SceneChangeButton", "fields": {
        "changeSceneButton": {"component": "go"}, "sceneName": "Garage"}}]})");
  net.Step();
  ASSERT_EQ(Scale(), 0.0f);
  // The player taps the button: clicks still work at time scale 0.
  ASSERT_TRUE(net.On(d, [&] { return UiDriver(d).Click(*Harness::FindObject(d, "Go")->GetComponent<Button>()); }));
  ASSERT_TRUE(net.RunUntil([&] { return d.Scenes().ActiveSceneName() == "Garage"; }, 20));
  d.App().SetReachability(NetworkReachability::ViaLocalArea);
  EXPECT_EQ(Scale(), 1.0f);
  const double before = net.On(d, [] { return Time::SinceStartDouble(); });
  // Four frames of 0.25 seconds add exactly 1.0 to the game time at scale 1; at scale 0 they would
  // add nothing.
  net.Step(4);
  EXPECT_DOUBLE_EQ(net.On(d, [] { return Time::SinceStartDouble(); }) - before, 1.0) << "game time runs again";
}

constexpr const char* kLight = R"({"id": "img", "name": "Light", "components": [{"type": "Image"}]},
    {"name": "Indicator", "components": [{"type": "ConnectionIndicator", "fields": {"statusImage": {"object": "img"}}}]})";

TEST_F(Widgets, TheLightIsRedUnconnectedGreenInTheLobbyAndYellowInARoom) {
  Load("Menu", kLight);
  Image& light = *Harness::FindObject(d, "Light")->GetComponent<Image>();
  EXPECT_EQ(light.GetColor(), Color(1, 0, 0, 1));
  ASSERT_TRUE(net.PutInRoom({&d}, "Room"));
  net.Step();
  EXPECT_EQ(light.GetColor(), Color(1, 0.92156863f, 0.015686275f, 1));
  ASSERT_TRUE(Client().LeaveRoom());
  // Leaving a room takes a while, and the lobby is joined only once the client is back on the
  // master server.
  ASSERT_TRUE(net.RunUntil([&] { return Client().State() == ClientState::OnMaster; }, 50));
  ASSERT_TRUE(Client().JoinLobby());
  ASSERT_TRUE(net.RunUntil([&] { return Client().State() == ClientState::InLobby; }, 50));
  // The wait ends as soon as the state is reached; one more frame lets the light pick it up.
  net.Step();
  EXPECT_EQ(light.GetColor(), Color(0, 1, 0, 1));
}

TEST_F(Widgets, TheConnectedColourIsDrawnForTheFrameTheConnectionBecomesReady) {
  Load("Menu", kLight);
  Image& light = *Harness::FindObject(d, "Light")->GetComponent<Image>();
  ASSERT_TRUE(Client().Connect());
  // Read at the end of each frame, as the frame is drawn.
  ASSERT_TRUE(net.RunUntil([&] { return Client().State() == ClientState::OnMaster; }, 100));
  // Read without another step: the green set by the callback lasts this one frame, and the next
  // one goes by the client's state and turns yellow.
  EXPECT_EQ(light.GetColor(), Color(0, 1, 0, 1)) << "the callback's frame shows it";
  net.Step();
  EXPECT_EQ(light.GetColor(), Color(1, 0.92156863f, 0.015686275f, 1)) << "on the master server, not in the lobby";
}

// The indicator's statusImage field is left out here, and the missing picture is reported in the
// log.
TEST_F(Widgets, ALightWithoutItsPictureReportsAndStops) {
  Load("Menu", R"({"name": "Indicator", "components": [{"type": "ConnectionIndicator"}]})");
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Status Image is not assigned in the inspector!"));
}

constexpr const char* kLock = R"({"id": "img", "name": "Status", "components": [{"type": "Image"}]},
    {"name": "Play", "components": [{"type": "Button"}, {"type": "ButtonConditionLock", "fields": {
        "statusImage": {"object": "img"}}}]})";

TEST_F(Widgets, TheLockOpensAfterTenSecondsInTheLobbySceneWithAReadyConnectionAndForGood) {
  Load("Lobby", kLock);
  Button& play = *Harness::FindObject(d, "Play")->GetComponent<Button>();
  EXPECT_FALSE(play.Interactable());
  EXPECT_TRUE(Client().IsConnected()) << "it connects when nothing is";
  // The limit is included: 38 counted frames make 9.5 seconds and the lock holds, and two more
  // make 10.0 and it opens.
  net.Step(38);  // 9.5 s counted: the first frame counts none
  EXPECT_FALSE(play.Interactable());
  net.Step(2);
  EXPECT_TRUE(play.Interactable());
  EXPECT_EQ(d.Preferences().GetInt("ButtonUnlocked"), 1);
  EXPECT_FALSE(Harness::FindObject(d, "Status")->GetComponent<Image>()->Enabled());

  // Garage is not the scene in which the lock counts, so a button open on its first frame there
  // can only come from the stored flag.
  Load("Garage", kLock);
  EXPECT_TRUE(Harness::FindObject(d, "Play")->GetComponent<Button>()->Interactable()) << "every lock starts open now";
}

TEST_F(Widgets, TheLockCountsNoTimeOutsideItsSceneOrWhileTheGameIsPaused) {
  Load("Garage", kLock);
  // 60 frames are 15 seconds, more than the ten needed, so the lock stays shut because of the
  // scene and not for lack of time.
  net.Step(60);
  EXPECT_FALSE(Harness::FindObject(d, "Play")->GetComponent<Button>()->Interactable());

  // Now the scene is the right one but game time stands still, which shows that the lock counts
  // scaled time. The scale is set before the load so that not even the first frames count.
  net.Devices().With(d, [] { Time::SetScale(0.0f); });
  Load("Lobby", kLock);
  net.Step(60);
  EXPECT_FALSE(Harness::FindObject(d, "Play")->GetComponent<Button>()->Interactable());
  EXPECT_FALSE(d.Preferences().HasKey("ButtonUnlocked"));
}

}  // namespace
}  // namespace redline::testing
