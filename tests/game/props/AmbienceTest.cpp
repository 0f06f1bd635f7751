// Map ambience: the day and night cycle's clock, sun angle, colour and intensity and what it
// keeps across launches; the video screen played by players in its volume; the pulsing
// speaker; the finish marker.
#include <cmath>

#include "PropsWorld.h"
#include "core/LogSink.h"
#include "core/math/MathUtil.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/TimeSpan.h"
#include "media/VideoPlayer.h"
#include "props/DayNightCycle.h"
#include "render/DirectionalLight.h"

namespace redline::testing {
namespace {

// A sun from deep blue at midnight to warm white at noon, and an intensity from 0 at midnight
// rising in a straight line to 1.2 at noon and falling back.
struct Sky : PropsWorld {
  void Open(const std::string& fields = "") {
    Load(Obj("Sun", R"({"type": "DirectionalLight"})") + ", " +
         Obj("Cycle", R"({"type": "DayNightCycle", "fields": {"sunLight": {"object": "Sun"},
           "sunColor": {"colorKeys": [{"color": [0, 0, 0.2], "time": 0}, {"color": [1, 1, 0.8], "time": 0.5},
                                      {"color": [0, 0, 0.2], "time": 1}]},
           "sunIntensity": [[0, 0, 2.4, 2.4], [0.5, 1.2, 2.4, -2.4], [1, 0, -2.4, -2.4]])" + fields + "}}"));
    h.Step();
  }
  void Saved(float hours) { d->Preferences().SetFloat("SavedGameTime", hours); }
  float Stored() { return d->Preferences().GetFloat("SavedGameTime", -1.0f); }
  DayNightCycle& Cycle() { return Get<DayNightCycle>("Cycle"); }
  DirectionalLight& Sun() { return Get<DirectionalLight>("Sun"); }
};

struct LightCase {
  float hour;
  float elevation;  // degrees below the horizon the light points
  Color color;
  float intensity;
};

class SunAt : public Sky, public ::testing::WithParamInterface<LightCase> {};

TEST_P(SunAt, HourGivesTheLightsAngleColourAndIntensity) {
  SetTimeScale(0);  // the clock stands still, the light is still set every frame
  Saved(GetParam().hour);
  Open();
  EXPECT_EQ(Cycle().timeOfDay, GetParam().hour);
  // Elevation about X, then the fixed heading of 170 degrees about Y.
  const float x = GetParam().elevation * MathUtil::Deg2Rad, y = 170.0f * MathUtil::Deg2Rad;
  const Vector3 expected(std::cos(x) * std::sin(y), -std::sin(x), std::cos(x) * std::cos(y));
  EXPECT_LT(Vector3::Distance(Sun().Direction(), expected), 1e-5f) << Sun().Direction().y;
  EXPECT_NEAR(Sun().color.r, GetParam().color.r, 1e-5f);
  EXPECT_NEAR(Sun().color.g, GetParam().color.g, 1e-5f);
  EXPECT_NEAR(Sun().color.b, GetParam().color.b, 1e-5f);
  EXPECT_EQ(Sun().color.a, 1.0f);
  EXPECT_NEAR(Sun().intensity, GetParam().intensity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Hours, SunAt,
                         ::testing::Values(LightCase{0, -90, {0, 0, 0.2f}, 0},              // straight up
                                           LightCase{3, -45, {0.25f, 0.25f, 0.35f}, 0.3f},
                                           LightCase{6, 0, {0.5f, 0.5f, 0.5f}, 0.6f},      // level
                                           LightCase{12, 90, {1, 1, 0.8f}, 1.2f},          // straight down
                                           LightCase{18, 180, {0.5f, 0.5f, 0.5f}, 0.6f}),  // level, the other way
                         [](const auto& info) { return "Hour" + std::to_string(static_cast<int>(info.param.hour)); });

TEST_F(Sky, TheFirstLaunchStartsAtTheLocalTimeOfDay) {
  h.Clock().SetLocalOffset(TimeSpan::FromMinutes(150));  // 12:00 UTC is 14:30 here
  SetTimeScale(0);
  Open();
  EXPECT_EQ(Cycle().timeOfDay, 14.5f);
  EXPECT_FALSE(d->Preferences().HasKey("SavedGameTime")) << "nothing stored until a pause or quit";
}

TEST_F(Sky, ADayTakesTheSetRealMinutesAndWrapsAtMidnight) {
  Saved(12);
  Open();
  Seconds(10);  // 81 frames in all at 0.04 game hours a second
  EXPECT_NEAR(Cycle().timeOfDay, 12.0f + 81 * kFrame * 0.04f, 1e-4f);

  Saved(23.99f);
  Open(R"(, "fullDayLengthInRealMinutes": 1)");  // 0.05 game hours a frame
  EXPECT_NEAR(Cycle().timeOfDay, 0.04f, 1e-4f);
}

TEST_F(Sky, AtTimeScaleZeroTheClockStandsStill) {
  Saved(9);
  Open();
  const float before = Cycle().timeOfDay;
  SetTimeScale(0);
  Seconds(30);
  EXPECT_EQ(Cycle().timeOfDay, before);
}

TEST_F(Sky, APauseOrQuitStoresTheTimeAResumeDoesNotAndTheNextLaunchGoesOnFromIt) {
  Saved(6);
  Open();
  Seconds(5);
  d->Pause(true);
  const float paused = Cycle().timeOfDay;
  EXPECT_EQ(Stored(), paused);
  Seconds(5);
  d->Pause(false);
  EXPECT_EQ(Stored(), paused) << "not on resume";
  Seconds(5);
  const float quit = Cycle().timeOfDay;
  d = &h.Relaunch(*d, true);
  EXPECT_EQ(Stored(), quit);
  SetTimeScale(0);
  Open();
  EXPECT_EQ(Cycle().timeOfDay, quit);
}

TEST_F(Sky, ADayOfNoLengthWarnsAndStandsStillInsteadOfStoringAnEndlessTime) {
  Saved(8);
  Open(R"(, "fullDayLengthInRealMinutes": 0)");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Warning, "fullDayLengthInRealMinutes must be above 0"));
  SetTimeScale(0);
  Seconds(1);
  SetTimeScale(1);
  Seconds(1);
  d->Pause(true);
  EXPECT_EQ(Stored(), 8.0f);
}

// A screen and its volume, two "Player" cars and a crate.
struct Screen : PropsWorld {
  void Open(const std::string& url) {
    Load(Obj("Screen", R"({"type": "VideoPlayer"})") + ", " +
         Obj("Pad", R"({"type": "BoxCollider", "fields": {"isTrigger": true}},
                       {"type": "TriggerVideoPlayer", "fields": {"videoPlayer": {"object": "Screen"}, "videoUrl": ")" +
                        url + R"("}})") + ", " +
         Obj("Car", R"({"type": "BoxCollider"})", R"(, "tag": "Player")") + ", " +
         Obj("Van", R"({"type": "BoxCollider"})", R"(, "tag": "Player")") + ", " + Obj("Crate", R"({"type": "BoxCollider"})"));
    h.Step();
  }
  VideoPlayer& Player() { return Get<VideoPlayer>("Screen"); }
};

TEST_F(Screen, PlaysLoopingWhileAPlayerIsInsideAndStopsWhenOneLeaves) {
  Open("https://videos.example/loop.mp4");
  EXPECT_EQ(Player().url, "https://videos.example/loop.mp4");
  EXPECT_TRUE(Player().loop);
  h.Step(3);
  EXPECT_EQ(Player().State(), VideoState::Stopped) << "not by itself";
  Enter("Pad", "Crate");
  h.Step(2);
  EXPECT_EQ(Player().State(), VideoState::Stopped) << "not for a crate";

  Enter("Pad", "Car");
  h.Step(2);
  EXPECT_TRUE(Player().IsPlaying());
  Enter("Pad", "Van");
  Leave("Pad", "Crate");
  h.Step();
  EXPECT_TRUE(Player().IsPlaying());
  Leave("Pad", "Van");
  EXPECT_EQ(Player().State(), VideoState::Stopped) << "the first to leave stops it, the car still inside";
  Enter("Pad", "Van");
  h.Step(2);
  EXPECT_TRUE(Player().IsPlaying());
}

TEST_F(Screen, OnlyWebAddressesPlay) {
  Open("file:///etc/passwd");
  Enter("Pad", "Car");
  h.Step(3);
  EXPECT_EQ(Player().State(), VideoState::Stopped);
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Warning, "only http and https are allowed"));
}

// Z from minZ to maxZ and back at `speed` scale units a second: a triangle wave.
float Pulse(float seconds, float minZ, float maxZ, float speed) {
  const float span = maxZ - minZ;
  if (span <= 0.0f) return minZ;
  const float u = std::fmod(seconds * speed, 2.0f * span);
  return minZ + (u <= span ? u : 2.0f * span - u);
}

struct Speaker : PropsWorld {
  void Open(const std::string& fields = "") {
    Load(Obj("Speaker", R"({"type": "ZScalePingPong", "fields": {)" + fields + "}}", R"(, "scale": [3, 4, 1])"));
  }
  Vector3 Scale() { return At("Speaker").LocalScale(); }
  float Since() {
    return On([] { return Time::SinceStart(); });
  }
};

TEST_F(Speaker, PulsesItsZBetweenTheBoundsAndKeepsXAndY) {
  Open();
  for (int frame = 0; frame < 30; ++frame) {
    h.Step();
    EXPECT_NEAR(Scale().z, Pulse(Since(), 0.5f, 2.0f, 2.0f), 1e-5f) << "at " << Since();
    EXPECT_EQ(Scale().x, 3.0f);
    EXPECT_EQ(Scale().y, 4.0f);
  }
}

TEST_F(Speaker, EqualBoundsHoldTheZAndTimeScaleZeroHoldsThePulse) {
  Open(R"("minZ": 1.2, "maxZ": 1.2)");
  h.Step(9);
  EXPECT_EQ(Scale().z, 1.2f);

  Open();
  h.Step(3);
  const float z = Scale().z;
  SetTimeScale(0);
  h.Step(5);
  EXPECT_EQ(Scale().z, z);
}

TEST_F(PropsWorld, TheFinishMarkerLoadsAndLeavesItsObjectAlone) {
  Load(Obj("Finish", R"({"type": "FinishTrigger"})", R"(, "position": [1, 2, 3], "scale": [4, 1, 2])"));
  h.Step(5);
  EXPECT_EQ(At("Finish").Position(), Vector3(1, 2, 3));
  EXPECT_EQ(At("Finish").LocalScale(), Vector3(4, 1, 2));
}

}  // namespace
}  // namespace redline::testing
