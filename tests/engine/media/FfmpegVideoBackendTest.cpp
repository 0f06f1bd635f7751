// The window's video backend on the shipped plaza clip: downloaded through the device's own
// downloads, decoded on its thread, the frame for the player's time put on the player's object,
// looping; a file that is no video fails the prepare; releasing lets go of the clip and picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "harness/FileText.h"
#include "harness/Harness.h"
#include "harness/ShippedMedia.h"
#include "media/FfmpegVideoBackend.h"
#include "media/VideoDecoder.h"
#include "media/VideoPlayer.h"
#include "render/ScreenPictures.h"

namespace redline::testing {
namespace {

constexpr const char* kClip = "media/video/PlazaScreen.mp4";

struct FfmpegVideoFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.05f)};
  Device& d = h.AddDevice();
  FakeHttpTransport& web = ShippedMedia::Serve(d);
  FfmpegVideoBackend& backend = d.AddSystem(std::make_unique<FfmpegVideoBackend>());

  VideoPlayer& Make(std::string url) {
    return h.With(d, [&]() -> VideoPlayer& {
      auto& v = Objects::Create("Screen").AddComponent<VideoPlayer>();
      v.url = std::move(url);
      v.loop = true;
      return v;
    });
  }
  // The decode runs on a real thread: wait in wall time, stepping, with a generous backstop.
  bool StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      h.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  const Texture* Shown(const VideoPlayer& v) { return d.Slot<ScreenPictures>().Find(v.Object()); }
};

TEST_F(FfmpegVideoFixture, PlaysTheShippedClipFrameByFrameAndLoops) {
  VideoPlayer& v = Make(kClip);
  h.With(d, [&] { v.Play(); });
  ASSERT_TRUE(StepUntil([&] { return !v.IsPreparing(); })) << "never prepared";
  ASSERT_TRUE(v.IsPlaying()) << v.Error();
  EXPECT_NEAR(v.Length(), 4.0, 0.1);
  EXPECT_EQ(web.Requested().front(), std::string(ShippedMedia::kBase) + "/" + kClip);

  h.Step();
  const Texture* first = Shown(v);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 320);
  EXPECT_EQ(first->Height(), 180);
  const std::vector<std::uint8_t> start = first->Pixels();
  h.Step(20);  // a second on
  ASSERT_NE(Shown(v), nullptr);
  EXPECT_NE(Shown(v)->Pixels(), start) << "the picture did not move";

  // Past the end it wraps to the start, and the picture with it.
  double last = v.Time();
  const Texture* beforeWrap = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    const bool wrapped = v.Time() < last;
    if (!wrapped) beforeWrap = Shown(v);
    last = v.Time();
    return wrapped;
  }));
  EXPECT_TRUE(v.IsPlaying());
  EXPECT_LT(v.Time(), 0.1);
  h.Step();
  EXPECT_NE(Shown(v), beforeWrap);
}

TEST_F(FfmpegVideoFixture, DecodesEveryFrameInOrderFromBytes) {
  const DecodedVideo clip = VideoDecoder::Decode(ReadFile(d.Assets().Root() / kClip), kClip);
  EXPECT_EQ(clip.FrameCount(), 80u);  // four seconds at 20 a second
  EXPECT_EQ(clip.FrameIndexAt(0.0), 0u);
  EXPECT_EQ(clip.FrameIndexAt(1.01), 20u);
  EXPECT_EQ(clip.FrameIndexAt(99.0), 79u);
  // Rows run from the bottom up: at the start the red block is near the top, the yellow one
  // near the bottom.
  const auto near = [](std::uint32_t rgba, std::uint32_t want) {
    for (int shift : {24, 16, 8})
      if (std::abs(int((rgba >> shift) & 0xff) - int((want >> shift) & 0xff)) > 40) return false;
    return true;
  };
  EXPECT_TRUE(near(clip.Picture(0)->PixelRgba(160, 140), 0xe8402aff)) << std::hex << clip.Picture(0)->PixelRgba(160, 140);
  EXPECT_TRUE(near(clip.Picture(0)->PixelRgba(160, 40), 0xf0c020ff)) << std::hex << clip.Picture(0)->PixelRgba(160, 40);
}

TEST_F(FfmpegVideoFixture, NotAVideoFailsThePrepareAndFreesIt) {
  web.Serve(std::string(ShippedMedia::kBase) + "/media/video/Broken.mp4", 200, std::string(4096, 'x'));
  web.Serve(std::string(ShippedMedia::kBase) + "/media/video/Missing.mp4", 404, "");
  VideoPlayer& broken = Make("media/video/Broken.mp4");
  VideoPlayer& missing = Make("media/video/Missing.mp4");
  h.With(d, [&] {
    broken.Play();
    missing.Play();
  });
  ASSERT_TRUE(StepUntil([&] { return !broken.IsPreparing() && !missing.IsPreparing(); }));
  EXPECT_EQ(broken.State(), VideoState::Stopped);
  EXPECT_NE(broken.Error().find("Cannot decode video"), std::string::npos) << broken.Error();
  EXPECT_NE(missing.Error().find("Video download failed: HTTP error 404"), std::string::npos) << missing.Error();
  EXPECT_EQ(backend.Open(), 0u);
  EXPECT_EQ(Shown(broken), nullptr);
}

TEST_F(FfmpegVideoFixture, ReleaseLetsGoOfTheClipAndItsPicture) {
  VideoPlayer& v = Make(kClip);
  h.With(d, [&] { v.Play(); });
  ASSERT_TRUE(StepUntil([&] { return v.IsPlaying() && Shown(v); })) << v.Error();
  EXPECT_EQ(backend.Open(), 1u);
  h.With(d, [&] { Objects::Destroy(v.Object()); });
  h.Step();
  EXPECT_EQ(backend.Open(), 0u);
  EXPECT_TRUE(d.Slot<ScreenPictures>().Empty());

  // Released while it still downloads or decodes: nothing is left behind either.
  VideoPlayer& w = Make(kClip);
  h.With(d, [&] {
    w.Play();
    w.Stop();
  });
  h.Step(3);
  EXPECT_EQ(backend.Open(), 0u);
}

}  // namespace
}  // namespace redline::testing
