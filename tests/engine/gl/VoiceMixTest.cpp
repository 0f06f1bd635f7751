/*
 * Submits voices to a mixer and checks the samples it writes, without an audio device. Each test
 * builds ramp clips, hands over the full list of voices with Submit, then pulls frames with Mix,
 * which also moves the playheads on. Since a ramp sample equals its own time in seconds, an output
 * value shows where in the clip it was read. The mixer keeps state between calls, so the order of
 * Submit and Mix within a test matters.
 */
#include "render/gl/VoiceMix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace redline {
namespace {

// A mono ramp at 100 frames a second: sample i is i / 100, so the value read tells the playhead.
std::shared_ptr<const AudioClip> Ramp(int frames = 100) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<float>(i) / 100.0f);
  return std::make_shared<AudioClip>("ramp", 1, 100, std::move(s));
}

VoiceMix::Voice Voice(const void* id, std::shared_ptr<const AudioClip> clip, float gain = 1.0f, float pitch = 1.0f,
                      bool loop = false, double playhead = 0.0) {
  return {id, std::move(clip), gain, pitch, loop, playhead};
}

// 10 output frames a second, stereo.
std::vector<float> Mix(VoiceMix& mix, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mix.Mix(out.data(), frames);
  return out;
}

TEST(VoiceMixTest, MonoFeedsBothChannelsAtItsGainAndPitchSetsTheRate) {
  VoiceMix mix(10, 2);
  const int a = 0, b = 0;
  mix.Submit({Voice(&a, Ramp(), 0.5f), Voice(&b, Ramp(), 1.0f, 2.0f, false, 0.5)});
  const auto out = Mix(mix, 3);
  // a: 0, 0.1, 0.2 at half gain; b: from 0.5 s at twice the rate: 0.5, 0.7, 0.9 (clip ends at 1 s).
  const float want[] = {0.0f + 0.5f, 0.05f + 0.7f, 0.1f + 0.9f};
  for (int f = 0; f < 3; ++f) {
    EXPECT_NEAR(out[f * 2], want[f], 1e-4f) << f;
    EXPECT_NEAR(out[f * 2 + 1], want[f], 1e-4f) << f;
  }
  // After three frames b stands at 0.5 + 3 x 0.2 = 1.1 s, past its 1 s clip, while a is only at
  // 0.3 s and stays.
  Mix(mix, 1);
  EXPECT_EQ(mix.VoiceCount(), 1u) << "b ran off the end of its clip and is let go";
}

TEST(VoiceMixTest, LoopsWrapAndTheSumIsClamped) {
  VoiceMix mix(10, 2);
  const int a = 0, b = 0;
  mix.Submit({Voice(&a, Ramp(), 1.0f, 1.0f, true, 0.8), Voice(&b, Ramp(), 3.0f, 1.0f, true, 0.8)});
  const auto out = Mix(mix, 4);
  EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.8 + 2.4 clamps";
  // Index 4 is the left channel of frame 2. Both voices read 0.8, then 0.9, then reach 1.0 and
  // wrap to sample 0.
  EXPECT_NEAR(out[4], 0.0f, 1e-4f) << "wrapped to the start";
  EXPECT_EQ(mix.VoiceCount(), 2u);
}

TEST(VoiceMixTest, KeepsItsOwnPlayheadUnlessTheGameMovedTheVoiceFar) {
  VoiceMix mix(10, 2);
  const int a = 0;
  const auto clip = Ramp();
  mix.Submit({Voice(&a, clip)});
  Mix(mix, 2);  // own playhead at 0.2 s
  mix.Submit({Voice(&a, clip, 1.0f, 1.0f, false, 0.25)});
  EXPECT_NEAR(Mix(mix, 1)[0], 0.2f, 1e-4f) << "a late frame does not make it jump";
  // The mixer's own playhead is now 0.3 s, so 0.6 is 0.3 s away and is followed, whereas the
  // earlier gap of 0.05 s was ignored.
  mix.Submit({Voice(&a, clip, 1.0f, 1.0f, false, 0.6)});
  EXPECT_NEAR(Mix(mix, 1)[0], 0.6f, 1e-4f) << "a seek is followed";
  mix.Submit({});
  EXPECT_EQ(mix.VoiceCount(), 0u) << "left out: stopped";
  EXPECT_FLOAT_EQ(Mix(mix, 1)[0], 0.0f);
}

TEST(VoiceMixTest, AClipStillDecodingPlaysAsFarAsItGoesThenWaitsSilentlyForMore) {
  auto stream = std::make_shared<PcmStream>(1, 1000);
  const auto clip = std::make_shared<AudioClip>("growing", 100, stream);
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 40; ++i) ramp.push_back(static_cast<std::int16_t>(i * 327));  // about i / 100
  stream->Append(ramp.data(), 20);
  VoiceMix mix(10, 2);
  const int a = 0;
  mix.Submit({Voice(&a, clip)});
  const auto first = Mix(mix, 4);  // 0.4 s asked, 0.2 s decoded: two frames, then silence
  EXPECT_NEAR(first[2], 0.1f, 1e-3f);
  EXPECT_EQ(first[4], 0.0f);
  EXPECT_EQ(first[6], 0.0f);
  EXPECT_EQ(mix.VoiceCount(), 1u) << "a clip still decoding has not ended";
  stream->Append(ramp.data() + 20, 20);
  const auto next = Mix(mix, 1);
  EXPECT_NEAR(next[0], 0.2f, 1e-3f) << "it goes on where it waited";
  stream->Finish();
  // One decoded frame is left, at 0.3 s; the next would be at 0.4 s, where the 40 samples end, so
  // three frames surely run past it.
  Mix(mix, 3);
  EXPECT_EQ(mix.VoiceCount(), 0u) << "ends once the decoder is done and the frames are played";
}

}  // namespace
}  // namespace redline
