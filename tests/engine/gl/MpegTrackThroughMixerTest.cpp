// A real MPEG track, made by lame with a different tone on each channel, decoded as a
// downloaded track is and played by a source through the device's mixer into the output mix:
// each output channel carries its own tone at the level it was encoded with.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/AudioDecoder.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "core/Objects.h"
#include "core/SceneObject.h"
#include "harness/Harness.h"
#include "render/gl/VoiceMix.h"
#include "tones/ToneMpeg.h"

namespace redline::testing {
namespace {

// The amplitude of the `hz` component of one channel of interleaved frames (Goertzel).
double Amplitude(const std::vector<float>& out, int channels, int channel, double hz, int rate) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  double s1 = 0.0, s2 = 0.0;
  const std::size_t n = out.size() / static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < n; ++i) {
    const double s = out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(n);
}

TEST(MpegTrackThroughMixer, EachChannelCarriesItsOwnToneAtItsLevel) {
  const std::string file = ToneMpeg(Tone{440.0f, 1000.0f, 0.5f, 2.0f, 44100, 192});
  Harness h;
  Device& d = h.AddDevice();
  const auto clip = AudioDecoder::Decode(file, AudioFormat::Mpeg, "tone.mp3");
  ASSERT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_NEAR(clip->Length(), 2.0f, 0.1f);  // the encoder's delay and padding

  h.With(d, [&] {
    AudioSource& source = Objects::Create("Radio").AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = 0.8f;
    source.Play();
  });
  h.Step(25);  // half a second in: past the encoder's start-up
  VoiceMix mix(48000, 2);
  mix.Submit(h.With(d, [&] { return VoiceMix::Heard(AudioMixer::Of(d)); }));
  std::vector<float> out(48000 / 5 * 2);  // a fifth of a second, at the output's rate
  mix.Mix(out.data(), 48000 / 5);

  const double level = 0.5 * 0.8;
  EXPECT_NEAR(Amplitude(out, 2, 0, 440, 48000), level, 0.05) << "left: 440 Hz";
  EXPECT_NEAR(Amplitude(out, 2, 1, 1000, 48000), level, 0.05) << "right: 1000 Hz";
  EXPECT_LT(Amplitude(out, 2, 0, 1000, 48000), 0.02) << "no right tone on the left";
  EXPECT_LT(Amplitude(out, 2, 1, 440, 48000), 0.02) << "no left tone on the right";
}

}  // namespace
}  // namespace redline::testing
