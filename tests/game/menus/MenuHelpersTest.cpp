// The small menu helpers: click sounds on a list of buttons, the link button, snowfall with its
// three-flake limit, a random message from the seeded source, the date countdown against the
// harness's wall clock, and the name tag that follows its target and faces away from the camera.
#include <memory>
#include <vector>

#include "MenuFixture.h"
#include "audio/AudioClip.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Application.h"
#include "core/Transform.h"
#include "core/math/RandomSource.h"
#include "menus/ButtonSoundPlayer.h"
#include "menus/NameTag3D.h"
#include "menus/SnowballFall.h"
#include "menus/SnowfallSpawner.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"
#include "ui/WorldLabel.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Adds to the menu fixture a button press followed by one frame, and a label reader. The fixtures
// below build their scenes on it with an Open of their own. Most of these only load, so a test can
// inject random values, a clip or a URL opener before its first step; the countdown's Open also
// runs that first frame.
struct Helpers : MenuFixture {
  void Press(const char* button) {
    Button* b = Find(button)->GetComponent<Button>();
    h.With(*d, [&] { UiDriver(*d).ClickDirect(*b); });
    h.Step();
  }
  std::string Text(const char* object) { return Find(object)->GetComponent<Label>()->Text(); }
};

struct ClickSounds : Helpers {
  // Buttons a and b carry the sound; c does not. `source` names an AudioSource component id.
  ButtonSoundPlayer& Open(const std::string& source = "") {
    // An empty source leaves the audioSource field out, so the component has to find one itself.
    // The clip is not part of the scene text: tests assign it through the returned reference.
    Start(R"({"name": "Sounds", "components": [{"type": "ButtonSoundPlayer", "fields": {
          "buttons": [{"component": "aC"}, {"component": "bC"}])" +
          (source.empty() ? "" : R"(, "audioSource": {"component": ")" + source + R"("})") + R"(}}]},
        {"name": "Speaker", "components": [{"id": "speakerC", "type": "AudioSource"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
          Widget("a", "Button", 0.2f, 0.5f) + ", " + Widget("b", "Button", 0.5f, 0.5f) + ", " +
          Widget("c", "Button", 0.8f, 0.5f) + "]}");
    return *Harness::Find<ButtonSoundPlayer>(*d);
  }
  int Clicks() { return AudioMixer::Of(*d).Recording()->Count(AudioEvent::Kind::OneShot, "click"); }
  // The clip has to outlast four presses, one second of frames, because the first test counts
  // three sounds still playing at the end.
  static std::shared_ptr<AudioClip> Click() { return std::make_shared<AudioClip>("click", 1, 100, std::vector<float>(1000)); }
};

TEST_F(ClickSounds, EachListedButtonPlaysTheClipOnceOnASourceOfItsOwn) {
  ButtonSoundPlayer& sounds = Open();
  sounds.clickSound = Click();
  h.Step();
  // The scene gives "Sounds" no AudioSource, so one found here was added by the component during
  // its first frame.
  AudioSource* own = Find("Sounds")->GetComponent<AudioSource>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(sounds.audioSource.Get(), own);
  Press("a");
  Press("b");
  Press("b");  // overlapping the one before
  Press("c");
  // Four presses but three clicks: "c" is not in the list.
  EXPECT_EQ(Clicks(), 3);
  EXPECT_EQ(own->OneShotsPlaying(), 3);
}

TEST_F(ClickSounds, AGivenSourceIsUsedAndWithoutAClipTheButtonsStaySilent) {
  ButtonSoundPlayer& sounds = Open("speakerC");
  h.Step();
  // With a source given, the component adds none to its own object.
  EXPECT_EQ(Find("Sounds")->GetComponent<AudioSource>(), nullptr);
  Press("a");
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
  // The clip is set after the first frame and the next press plays it, so it is looked up at each
  // click and not once at the start.
  sounds.clickSound = Click();
  Press("a");
  EXPECT_EQ(Find("Speaker")->GetComponent<AudioSource>()->OneShotsPlaying(), 1);
}

TEST_F(Helpers, TheLinkButtonOpensItsAddressAndWarnsWithoutOne) {
  // Each listener names its target by object id, so the two buttons reach separate OpenLinkButton
  // components, one with an address and one without.
  const std::string open = R"({"onClick": [{"target": {"object": "link"}, "component": "OpenLinkButton", "method": "OpenLink"}]})";
  const std::string empty = R"({"onClick": [{"target": {"object": "empty"}, "component": "OpenLinkButton", "method": "OpenLink"}]})";
  Start(R"({"id": "link", "name": "Link", "components": [{"type": "OpenLinkButton", "fields": {"url": "https://redline.test/news"}}]},
      {"id": "empty", "name": "NoLink", "components": [{"type": "OpenLinkButton"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
        Widget("go", "Button", 0.2f, 0.5f, open) + ", " + Widget("none", "Button", 0.5f, 0.5f, empty) + "]}");
  std::vector<std::string> browser;
  // The opener is replaced before any press, so addresses land in the list and no browser starts.
  d->App().SetUrlOpener([&](const std::string& url) { browser.push_back(url); });
  h.Step();
  Press("go");
  EXPECT_EQ(browser, std::vector<std::string>{"https://redline.test/news"});
  Press("none");
  EXPECT_EQ(browser.size(), 1u);
  // The warning carries the object's name, "NoLink", not its id, "empty".
  EXPECT_EQ(d->Logs().Count(LogLevel::Warning, "No URL assigned to OpenLinkButton on NoLink"), 1);
}

struct Snowfall : Helpers {
  SnowfallSpawner* spawner = nullptr;

  // The fields are pasted in after a comma, so at least one must be given or the scene text is not
  // valid JSON.
  void Open(const std::string& fields) {
    h.AddTemplateText("Flake", R"({"name": "Flake", "components": [{"type": "ScreenRect"}, {"type": "Image"}]})");
    Start(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Sky", "components": [{"id": "skyC", "type": "ScreenRect", "fields": {"sizeDelta": [800, 600]}},
          {"type": "SnowfallSpawner", "fields": {"canvasRect": {"component": "skyC"}, "snowballPrefab": "Flake", )" +
          fields + "}}]}]}");
    spawner = Harness::Find<SnowfallSpawner>(*d);
  }
  // Flakes are children of "Sky". The pointers are good only until a flake is destroyed, so tests
  // call this again after stepping.
  std::vector<SceneObject*> Flakes() {
    std::vector<SceneObject*> out;
    for (SceneObject* child : Find("Sky")->Children()) out.push_back(child);
    return out;
  }
};

TEST_F(Snowfall, FlakesStartAboveTheCanvasFallAndTheFourthReplacesTheFirst) {
  Open(R"("spawnInterval": 0.5)");
  // x, scale and speed of the first flake: the middle, the smallest, the fastest.
  d->GetRandom().InjectValues({0.5f, 0.0f, 1.0f});
  // Two frames of 0.25 s reach the 0.5 s interval, which brings the first flake.
  h.Step(2);
  ASSERT_EQ(Flakes().size(), 1u);
  SceneObject& first = *Flakes()[0];
  const ScreenRect& rect = *first.GetComponent<ScreenRect>();
  // Half of the 800 width gives x = 400, and y = 650 is 50 above the 600 height. It has not fallen
  // yet in the frame that made it.
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(400, 650));
  EXPECT_EQ(rect.LocalScale(), Vector3(0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(first.GetComponent<SnowballFall>()->FallSpeed(), 300);
  h.Step();
  // One frame at 300 units per second takes it from 650 to 575.
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 650 - 300 * kFrame);

  // The handle turns false once the object is destroyed, whereas first and rect must not be
  // touched after that.
  const Ref<SceneObject> oldest = first.Handle();
  h.Step(3);  // flakes two and three
  EXPECT_EQ(Flakes().size(), 3u);
  EXPECT_TRUE(oldest);
  h.Step(2);  // the fourth, 1.5 seconds after the first
  // After 1.5 s of falling the flake would be at 650 - 450 = 200, still on the canvas, so it is
  // the limit of three that removes it.
  EXPECT_FALSE(oldest);
  EXPECT_EQ(Flakes().size(), 3u);
  EXPECT_EQ(spawner->ActiveSnowballs().size(), 3u);
}

TEST_F(Snowfall, AFlakeBelowTheCanvasRemovesItselfAndStillCountsUntilDropped) {
  // Equal lowest and highest speeds make the fall independent of the random draw.
  Open(R"("spawnInterval": 0.5, "minFallSpeed": 4000, "maxFallSpeed": 4000)");
  h.Step(2);
  h.Step();  // 650 - 1000: below -200
  EXPECT_TRUE(Flakes().empty());
  // The flake is gone but its entry stays in the spawner's list as an empty reference, which still
  // takes up one of the three places.
  ASSERT_EQ(spawner->ActiveSnowballs().size(), 1u);
  EXPECT_FALSE(spawner->ActiveSnowballs()[0]);
  // Five seconds bring ten more flakes. The list stays at three, and dropping entries whose flake
  // has already gone logs no error.
  h.Step(20);
  EXPECT_EQ(spawner->ActiveSnowballs().size(), 3u);
  EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0);
}

TEST_F(Snowfall, AFlakeTemplateWithoutAScreenRectIsReportedAndLeavesNothingBehind) {
  h.AddTemplateText("Lump", R"({"name": "Lump", "components": [{"type": "Image"}]})");
  Open(R"("spawnInterval": 0.5)");
  // The template is swapped before the first frame, so every spawn uses the faulty one.
  spawner->snowballPrefab.name = "Lump";
  h.Step(8);
  EXPECT_TRUE(Flakes().empty());
  EXPECT_TRUE(spawner->ActiveSnowballs().empty());
  // Eight frames are 2 s, or four spawn attempts at 0.5 s each, and every attempt reports.
  EXPECT_EQ(d->Logs().Count(LogLevel::Error, "[SnowfallSpawner] The flake template Lump has no ScreenRect."), 4);
}

TEST_F(Snowfall, StandsStillAtTimeScaleZero) {
  Open(R"("spawnInterval": 0.5)");
  h.Step(2);
  const ScreenRect& rect = *Flakes()[0]->GetComponent<ScreenRect>();
  h.Step();
  // Sampled after a frame of falling, 0.75 s in, so the next flake is only one frame away when
  // time stops.
  const Vector2 at = rect.AnchoredPosition();
  SetTimeScale(0);
  // Forty frames pass, but with scaled time at zero neither the fall nor the spawn timer advances.
  Seconds(10);
  EXPECT_EQ(Flakes().size(), 1u);
  EXPECT_EQ(rect.AnchoredPosition(), at);
}

struct RandomMessage : Helpers {
  void Open(const std::string& fields) {
    // The label starts as "-", so a test can tell an untouched label from one that was set to an
    // empty text.
    Start(R"({"name": "Message", "components": [{"id": "msgC", "type": "Label", "fields": {"text": "-"}},
        {"type": "RandomTextDisplay", "fields": )" + fields + "}]}");
  }
};

TEST_F(RandomMessage, ShowsTheMessageTheRandomSourceDraws) {
  Open(R"({"displayText": {"component": "msgC"}, "randomMessages": ["Drive safe", "Two\nlines", "Third"]})");
  // The injected number is the index into the list, so 1 picks the second message. It has to be in
  // place before the first frame draws.
  d->GetRandom().InjectInt(1);
  h.Step();
  // The scene text holds a JSON escape, which arrives in the label as a real line break.
  EXPECT_EQ(Text("Message"), "Two\nlines");
}

TEST_F(RandomMessage, WithoutMessagesOrALabelOnlyWarns) {
  // Either half missing is enough for the warning. The log is cleared on each pass so that the
  // count of 1 belongs to that scene alone.
  for (const char* fields : {R"({"displayText": {"component": "msgC"}})", R"({"randomMessages": ["Lost"]})"}) {
    d->Logs().Clear();
    Open(fields);
    h.Step();
    EXPECT_EQ(Text("Message"), "-");
    EXPECT_EQ(d->Logs().Count(LogLevel::Warning, "No messages or Quillet_Text assigned."), 1) << fields;
  }
}

struct Countdown : Helpers {
  // The harness's clock stands at 2026-03-14 12:00 UTC, local time the same unless offset.
  void Open(int year, int month, int day, int hour, int minute = 0) {
    Start(R"({"name": "Days", "components": [{"id": "daysC", "type": "Label"}]},
        {"name": "Hours", "components": [{"id": "hoursC", "type": "Label"}]},
        {"name": "Countdown", "components": [{"type": "DateCountdown", "fields": {
          "daysText": {"component": "daysC"}, "hoursText": {"component": "hoursC"}, "targetYear": )" +
          std::to_string(year) + R"(, "targetMonth": )" + std::to_string(month) + R"(, "targetDay": )" +
          std::to_string(day) + R"(, "targetHour": )" + std::to_string(hour) + R"(, "targetMinute": )" +
          std::to_string(minute) + "}}]}");
    h.Step();
  }
  std::pair<std::string, std::string> Shown() { return {Text("Days"), Text("Hours")}; }
  using Texts = std::pair<std::string, std::string>;
};

TEST_F(Countdown, ShowsWholeDaysAndHoursLeftUntilTheLocalTarget) {
  Open(2026, 8, 11, 17, 30);  // 150 days, 5 hours and a half from now
  // Hours are what remains after whole days, cut down and not rounded: five and a half show as 05.
  EXPECT_EQ(Shown(), Texts("150 Days", "05 Hours"));
  h.Clock().Advance(TimeSpan::FromDays(145) + TimeSpan::FromHours(5));
  h.Step();
  // 150 days 5.5 hours less 145 days 5 hours leaves 5 days and half an hour, so the hours read 00.
  EXPECT_EQ(Shown(), Texts("05 Days", "00 Hours"));
  h.Clock().SetLocalOffset(TimeSpan::FromHours(-3));  // the same instant, three hours earlier locally
  h.Step();
  // The target is a local time, so a local clock three hours earlier lengthens the wait from 0.5
  // to 3.5 hours.
  EXPECT_EQ(Shown(), Texts("05 Days", "03 Hours"));
}

TEST_F(Countdown, ReadsZeroAtAndAfterTheTargetAndForAnImpossibleDate) {
  // The target equals the clock's present time, so nothing is left.
  Open(2026, 3, 14, 12);
  EXPECT_EQ(Shown(), Texts("00 Days", "00 Hours"));
  h.Clock().Advance(TimeSpan::FromDays(3));
  h.Step();
  // Three days past the target, the difference is negative and is shown as zero.
  EXPECT_EQ(Shown(), Texts("00 Days", "00 Hours"));
  for (const auto& [month, day] : {std::pair{13, 1}, std::pair{4, 31}}) {
    // The year is 2027 so that a date rolled over to the next valid day would lie in the future
    // and show a count. Zeros therefore mean the date was rejected.
    Open(2027, month, day, 0);
    EXPECT_EQ(Shown(), Texts("00 Days", "00 Hours")) << month << "-" << day;
  }
}

struct NameTag : Helpers {
  void Open(const std::string& tagFields, bool camera = true) {
    // The tag starts turned by 90 degrees, so a rotation that was left alone differs from a reset
    // one.
    Start(std::string(camera ? R"({"name": "Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]}, )"
                             : "") +
          R"({"id": "car", "name": "Car", "position": [3, 0, 4]},
        {"name": "Tag", "position": [1, 1, 1], "rotation": [0, 90, 0], "components": [{"type": "WorldLabel"},
          {"type": "NameTag3D", "fields": )" + tagFields + "}]}");
  }
  // Looked up on each call, because a second Open replaces the scene and its objects.
  Transform& Tag() { return Find("Tag")->GetTransform(); }
};

void ExpectNear(const Vector3& got, const Vector3& expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-4);
  EXPECT_NEAR(got.y, expected.y, 1e-4);
  EXPECT_NEAR(got.z, expected.z, 1e-4);
}

TEST_F(NameTag, FloatsAboveItsTargetAndFacesAwayFromTheCamera) {
  Open(R"({"target": {"object": "car"}})");
  h.Step();
  // The car is at (3, 0, 4) and no offset is given, so the default lifts the tag by 2.
  ExpectNear(Tag().Position(), {3, 2, 4});
  // Facing away means looking along tag minus camera: (3, 2, 4) - (0, 5, -10) = (3, -3, 14).
  ExpectNear(Tag().Forward(), Vector3(3, -3, 14).Normalized());
  EXPECT_NEAR(Tag().Right().y, 0.0f, 1e-5);  // world up as up: no roll
  EXPECT_GT(Tag().Up().y, 0.0f);

  h.With(*d, [&] { Find("Car")->GetTransform().SetPosition({-3, 0, 4}); });
  h.Step();
  ExpectNear(Tag().Position(), {-3, 2, 4});
  ExpectNear(Tag().Forward(), Vector3(-3, -3, 14).Normalized());

  h.With(*d, [&] { Harness::Find<NameTag3D>(*d)->SetName("Speedy"); });
  // Read without a step in between: SetName changes the label at once.
  EXPECT_EQ(Find("Tag")->GetComponent<WorldLabel>()->Text(), "Speedy");
}

TEST_F(NameTag, WithoutATargetItStaysAndWithoutACameraItKeepsItsRotation) {
  Open("{}");
  const Quaternion turned = Tag().Rotation();
  h.Step(3);
  // Without a target the tag neither moves nor turns, although this scene has a camera.
  EXPECT_EQ(Tag().Position(), Vector3(1, 1, 1));
  EXPECT_EQ(Tag().Rotation(), turned);

  Open(R"({"target": {"object": "car"}, "offset": [0, 1, 0]})", /*camera=*/false);
  // The new offset replaces the default, giving a height of 1. The position still follows the car;
  // only the turning needs a camera.
  h.Step();
  ExpectNear(Tag().Position(), {3, 1, 4});
  EXPECT_EQ(Tag().Rotation(), turned);
}

}  // namespace
}  // namespace redline::testing
