// The video player's states: asynchronous prepare, play, pause, stop back to the start, the
// end of a clip, failures; headless and with a scripted backend.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "media/MediaAddress.h"
#include "media/MediaTypes.h"
#include "media/VideoBackend.h"
#include "media/VideoPlayer.h"

namespace redline::testing {
namespace {

// Answers prepares only when the test says so.
class ScriptedVideoBackend : public VideoBackend {
 public:
  void Prepare(VideoPlayer& p) override { prepared.push_back(&p); }
  void Release(VideoPlayer& p) override { released.push_back(&p); }
  std::vector<VideoPlayer*> prepared, released;
};

struct VideoFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.25f)};
  Device& d = h.AddDevice();

  VideoPlayer& Make(std::string url = "https://example.test/screen.mp4") {
    return h.With(d, [&]() -> VideoPlayer& {
      auto& v = Objects::Create("Screen").AddComponent<VideoPlayer>();
      v.url = std::move(url);
      return v;
    });
  }
  void Do(const std::function<void()>& f) { h.With(d, f); }
};

TEST_F(VideoFixture, HeadlessPlayPreparesForAFrameThenRunsOnGameTime) {
  VideoPlayer& v = Make();
  Do([&] { v.Play(); });
  EXPECT_TRUE(v.IsPreparing());
  EXPECT_FALSE(v.IsPlaying());  // never within the call
  h.Step();
  EXPECT_TRUE(v.IsPlaying());
  EXPECT_TRUE(v.IsPrepared());
  EXPECT_DOUBLE_EQ(v.Length(), 0.0);  // unknown headless: it plays on
  h.Step(4);
  EXPECT_DOUBLE_EQ(v.Time(), 1.0);

  Do([&] { Time::SetScale(0.0f); });
  h.Step(4);
  EXPECT_DOUBLE_EQ(v.Time(), 1.0);
  Do([&] {
    Time::SetScale(1.0f);
    v.Pause();
  });
  h.Step(2);
  EXPECT_TRUE(v.IsPaused());
  EXPECT_DOUBLE_EQ(v.Time(), 1.0);
  Do([&] { v.Play(); });  // resumes where it was
  h.Step();
  EXPECT_DOUBLE_EQ(v.Time(), 1.25);

  Do([&] { v.Stop(); });
  EXPECT_EQ(v.State(), VideoState::Stopped);
  EXPECT_DOUBLE_EQ(v.Time(), 0.0);
  h.Step(2);
  EXPECT_DOUBLE_EQ(v.Time(), 0.0);
  Do([&] { v.Play(); });  // still prepared: from the start at once
  EXPECT_TRUE(v.IsPlaying());

  // A new address is prepared afresh.
  Do([&] {
    v.Stop();
    v.url = "https://example.test/other.mp4";
    v.Play();
  });
  EXPECT_TRUE(v.IsPreparing());
  EXPECT_FALSE(v.IsPrepared());
}

TEST_F(VideoFixture, WithoutAUsableUrlItWarnsAndStaysStopped) {
  struct Case {
    const char* url;
    const char* error;
  };
  const Case cases[] = {{"", "No video URL is set"},
                        {"file:///tmp/x.mp4", "only http and https"},
                        {"rtsp://example.test/live", "only http and https"},
                        {"media/video/Screen.mp4", "only http and https"}};  // relative, and no base
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    VideoPlayer& v = Make(c.url);
    Do([&] { v.Play(); });
    h.Step();
    EXPECT_EQ(v.State(), VideoState::Stopped);
    EXPECT_FALSE(v.IsPrepared());
    EXPECT_NE(v.Error().find(c.error), std::string::npos) << v.Error();
    EXPECT_TRUE(d.Logs().Contains(LogLevel::Warning, c.error));
  }
}

// A map names its clip relative to the game's services, whose address only the run knows.
TEST_F(VideoFixture, ARelativeAddressOpensAtTheDevicesMediaBase) {
  MediaAddress::SetBase(d, "http://127.0.0.1:5056");
  VideoPlayer& v = Make("media/video/Screen.mp4");
  Do([&] { v.Play(); });
  h.Step();
  EXPECT_TRUE(v.IsPlaying()) << v.Error();
  EXPECT_EQ(v.SourceUrl(), "http://127.0.0.1:5056/media/video/Screen.mp4");
}

TEST_F(VideoFixture, ABackendDecidesWhenPreparingEndsAndHowLongTheClipIs) {
  auto& backend = d.AddSystem(std::make_unique<ScriptedVideoBackend>());
  VideoPlayer& once = Make();
  VideoPlayer& looped = Make();
  Do([&] {
    looped.loop = true;
    once.Play();
    looped.Play();
  });
  ASSERT_EQ(backend.prepared.size(), 2u);
  h.Step(3);
  EXPECT_TRUE(once.IsPreparing());  // the backend has not answered
  Do([&] {
    once.FinishPrepare(1.0);
    looped.FinishPrepare(1.0);
  });
  EXPECT_TRUE(once.IsPlaying());
  h.Step(5);  // 1.25 s
  EXPECT_FALSE(once.IsPlaying());  // ended: not looping
  EXPECT_DOUBLE_EQ(once.Time(), 1.0);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_DOUBLE_EQ(looped.Time(), 0.25);

  // Stopping during a prepare drops it, and a late answer changes nothing.
  VideoPlayer& late = Make();
  Do([&] {
    late.Play();
    late.Stop();
  });
  EXPECT_EQ(backend.released.back(), &late);
  Do([&] { late.FinishPrepare(3.0); });
  EXPECT_EQ(late.State(), VideoState::Stopped);
  EXPECT_FALSE(late.IsPrepared());

  VideoPlayer& broken = Make();
  Do([&] {
    broken.Play();
    broken.FailPrepare("Cannot open video: 404");
  });
  EXPECT_EQ(broken.State(), VideoState::Stopped);
  EXPECT_EQ(broken.Error(), "Cannot open video: 404");
}

TEST(VideoScene, FieldsLoadPlayOnCreationAndDisablingStops) {
  RegisterMediaTypes();
  Harness h{HarnessOptions::Fixed(0.25f)};
  Device& d = h.AddDevice();
  h.AddSceneText("Drive-in", R"({"objects":[{"name":"Screen","components":[{"type":"VideoPlayer","fields":{
      "url":"https://example.test/ad.mp4","loop":true,"playOnCreation":true,"renderTarget":"BillboardScreen"}}]},
      {"name":"Quiet","components":[{"type":"VideoPlayer","fields":{"url":"https://example.test/ad.mp4"}}]}]})");
  h.LoadScene(d, "Drive-in");
  auto* screen = Harness::FindObject(d, "Screen")->GetComponent<VideoPlayer>();
  auto* quiet = Harness::FindObject(d, "Quiet")->GetComponent<VideoPlayer>();
  EXPECT_TRUE(screen->loop);
  EXPECT_EQ(screen->renderTarget, "BillboardScreen");
  EXPECT_TRUE(screen->IsPreparing());
  EXPECT_EQ(quiet->State(), VideoState::Stopped);  // no play on creation by default
  h.Step(2);
  EXPECT_TRUE(screen->IsPlaying());
  EXPECT_DOUBLE_EQ(screen->Time(), 0.25);  // prepared in the first frame, playing in the second
  h.With(d, [&] { screen->SetEnabled(false); });
  EXPECT_EQ(screen->State(), VideoState::Stopped);
  EXPECT_DOUBLE_EQ(screen->Time(), 0.0);
}

}  // namespace
}  // namespace redline::testing
