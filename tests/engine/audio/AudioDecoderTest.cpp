// Decoding sound files into clips, and clips named in scene data.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "audio/AudioDecoder.h"
#include "audio/AudioSource.h"
#include "audio/AudioTypes.h"
#include "harness/Harness.h"

namespace redline::testing {
namespace {

// Takes ints so that bytes above 0x7F need no cast at the call, and a list so that zero bytes are
// kept, where a plain string literal would end at the first one.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

// Each expected value is a power of two or zero, so floats compare exactly. Samples are
// little-endian: 00 40 is 0x4000, 16384 / 32768 = 0.5. Eight-bit samples are unsigned around 0x80,
// so 0xC0 gives (192 - 128) / 128 = 0.5 and 0x00 gives -1.
TEST(AudioDecoder, WavSampleFormatsBecomeFloats) {
  struct Case {
    const char* label;
    unsigned format, channels, bits;
    std::string data;
    std::vector<float> expected;
  };
  // The bytes come straight from this machine's memory, so the float32 case holds only on a
  // little-endian host.
  float half = 0.5f;
  std::string f32(reinterpret_cast<const char*>(&half), 4);
  const Case cases[] = {
      {"pcm8", 1, 1, 8, Bytes({0x80, 0xC0, 0x00}), {0.0f, 0.5f, -1.0f}},
      {"pcm16 stereo", 1, 2, 16, Bytes({0x00, 0x40, 0x00, 0x80}), {0.5f, -1.0f}},
      {"pcm24", 1, 1, 24, Bytes({0x00, 0x00, 0xC0}), {-0.5f}},
      {"pcm32", 1, 1, 32, Bytes({0x00, 0x00, 0x00, 0x40}), {0.5f}},
      {"float32", 3, 1, 32, f32, {0.5f}},
      // A partial last frame is dropped rather than read past the data.
      {"pcm16 stereo, torn frame", 1, 2, 16, Bytes({0x00, 0x40, 0x00, 0x40, 0x00}), {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto clip = AudioDecoder::Decode(WavFile(c.format, c.channels, 8000, c.bits, c.data), "w");
    EXPECT_EQ(clip->Channels(), static_cast<int>(c.channels));
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Samples(), c.expected);
  }
  // Stereo 16-bit takes 4 bytes a frame, so this is 44100 frames, one second; a length counted in
  // samples would come out as two.
  auto second = AudioDecoder::DecodeWav(WavFile(1, 2, 44100, 16, std::string(44100 * 4, '\0')), "s");
  EXPECT_FLOAT_EQ(second->Length(), 1.0f);
}

TEST(AudioDecoder, BadInputIsAnErrorNotACrash) {
  // The length 12 is passed because the literal holds zero bytes; without it the string would stop
  // after "RIFF\4".
  const std::string riffOnly = std::string("RIFF\4\0\0\0WAVE", 12);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "hello, this is not a sound"},
      {"wav without chunks", riffOnly},
      {"wav without data", riffOnly + "fmt " + std::string("\x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0", 20)},
      {"wav of adpcm", WavFile(2, 1, 8000, 4, "xx")},
      {"wav of no channels", WavFile(1, 0, 8000, 16, "xx")},
      {"ogg header only", "OggS" + std::string(40, '\0')},
      {"mpeg sync then noise", Bytes({0xFF, 0xFB}) + std::string(10, 'x')},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    // Another exception type fails here just as no exception does.
    EXPECT_THROW(AudioDecoder::Decode(bytes, "bad"), AudioDecodeError);
  }
  // Caught by hand to read the message, which must carry the name given to Decode.
  try {
    AudioDecoder::Decode("nope", "sounds/x.wav");
    FAIL();
  } catch (const AudioDecodeError& e) {
    EXPECT_NE(std::string(e.what()).find("sounds/x.wav"), std::string::npos);
  }
}

TEST(AudioDecoder, MpegFramesDecodeWithTheirLength) {
  EXPECT_EQ(AudioDecoder::Sniff(SilentMpeg(1)), AudioFormat::Mpeg);
  EXPECT_EQ(AudioDecoder::Sniff("ID3\3"), AudioFormat::Mpeg);
  // 20 frames of 1152 samples last about 0.522 s, and the tolerance of two frames is about 0.052
  // s.
  auto clip = AudioDecoder::Decode(SilentMpeg(20), "m");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 44100);
  // The decoder may hold back a frame at the very end of a stream.
  EXPECT_NEAR(clip->Length(), 20 * 1152 / 44100.0f, 2 * 1152 / 44100.0f);
  EXPECT_TRUE(clip->IsComplete());
  EXPECT_EQ(clip->MemoryBytes() % 2, 0u);  // 16-bit samples
  for (std::size_t f = 0; f < clip->Frames(); ++f) ASSERT_EQ(clip->Sample(f, 0), 0.0f);
}

TEST(AudioClipField, SceneSourcesShareTheDecodedAssetAndABadFileFailsTheLoad) {
  RegisterAudioTypes();
  Harness h;
  Device& d = h.AddDevice();
  // 500 mono 16-bit samples at 1000 a second: half a second.
  h.AddAssetText("sounds/Beep.wav", WavFile(1, 1, 1000, 16, std::string(500 * 2, '\0')));
  // The RIFF and WAVE marks are there, but the four bytes after them are too few for a chunk
  // header.
  h.AddAssetText("sounds/Broken.wav", "RIFF....WAVEjunk");
  h.AddSceneText("S", R"({"objects":[
      {"name":"A","components":[{"type":"AudioSource","fields":{"clip":"sounds/Beep.wav","loop":true,"volume":0.25}}]},
      {"name":"B","components":[{"type":"AudioSource","fields":{"clip":"sounds/Beep.wav","playOnCreation":true}}]}]})");
  h.AddSceneText("Bad", R"({"objects":[{"name":"A","components":[{"type":"AudioSource","fields":{"clip":"sounds/Broken.wav"}}]}]})");
  h.LoadScene(d, "S");
  h.With(d, [&] {
    auto* a = Harness::FindObject(d, "A")->GetComponent<AudioSource>();
    auto* b = Harness::FindObject(d, "B")->GetComponent<AudioSource>();
    // A failure leaves only the lambda, so the bad scene below is still tried.
    ASSERT_TRUE(a->clip);
    EXPECT_FLOAT_EQ(a->clip->Length(), 0.5f);
    EXPECT_EQ(a->clip, b->clip);
    EXPECT_TRUE(a->loop);
    // A does not set playOnCreation and stays silent, while B sets it and is already playing after
    // the load.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
  });
  EXPECT_ANY_THROW(h.LoadScene(d, "Bad"));
}

}  // namespace
}  // namespace redline::testing
