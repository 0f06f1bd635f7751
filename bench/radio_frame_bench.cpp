// The longest menu frame while the radio downloads, decodes and starts a 4-minute stereo track
// (44.1 kHz, 128 kbit/s MPEG made with lame before timing). The download is answered by the
// fake transport at once, so what is timed is the game's side: the frames from the answer
// until the track plays and one second after it. Reported: the longest and the mean frame, the
// frame the longest was (0: the one after the answer), the wall time until the track played,
// and the memory its decoded samples hold once decoded whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "audio/AudioSource.h"
#include "harness/Harness.h"
#include "harness/RegisterAll.h"
#include "media/FakeHttpTransport.h"
#include "media/MediaSystems.h"
#include "menus/StreamingMusicPlayer.h"
#include "tones/ToneMpeg.h"

namespace redline::testing {
namespace {

constexpr const char* kUrl = "https://radio.test/long.mp3";
constexpr float kFrame = 1.0f / 60.0f;

const std::string& LongTrack() {
  static const std::string track = ToneMpeg(Tone{440.0f, 660.0f, 0.4f, 240.0f, 44100, 128});
  return track;
}

const char* RadioScene() {
  return R"({"objects": [
    {"name": "Radio", "components": [{"type": "StreamingMusicPlayer", "fields": {
      "musicUrls": ["https://radio.test/long.mp3"], "trackNameText": {"component": "track"},
      "nextButton": {"component": "next"}, "prevButton": {"component": "next"},
      "playPauseButton": {"component": "next"}, "playPauseButtonText": {"component": "track"}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Track", "components": [{"type": "ScreenRect"}, {"id": "track", "type": "Label"}]},
      {"name": "Next", "components": [{"type": "ScreenRect"}, {"type": "Image"}, {"id": "next", "type": "Button"}]}]}]})";
}

void BM_RadioTrackStart(benchmark::State& state) {
  RegisterAllTypes();
  const std::string& track = LongTrack();
  double longest = 0.0, total = 0.0, clipBytes = 0.0, msToPlay = 0.0;
  int frames = 0, totalFrames = 0, longestAt = 0;
  for (auto _ : state) {
    Harness h{HarnessOptions::Fixed(kFrame)};
    Device& d = h.AddDevice("phone");
    auto fake = std::make_unique<FakeHttpTransport>();
    FakeHttpTransport* http = fake.get();
    MediaOptions options;
    options.transport = std::move(fake);
    MediaSystems::AddTo(d, std::move(options));
    h.AddSceneText("Radio", RadioScene());
    h.LoadScene(d, "Radio");
    h.Step(2);
    auto* radio = Harness::Find<StreamingMusicPlayer>(d);
    http->Respond(kUrl, 200, track);
    const auto timed = [&] {
      const auto start = std::chrono::steady_clock::now();
      h.Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > longest) {
        longest = ms;
        longestAt = frames;
      }
      total += ms;
      ++frames;
      ++totalFrames;
    };
    int waited = 0;
    frames = 0;
    const auto asked = std::chrono::steady_clock::now();
    const auto playing = [&] { return h.With(d, [&] { return radio->Source()->IsPlaying(); }); };
    while (!playing() && waited < 6000) {
      timed();
      ++waited;
    }
    msToPlay += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    for (int i = 0; i < 60; ++i) timed();
    if (const auto& clip = radio->Source()->clip) {
      for (int i = 0; i < 10000 && !clip->IsComplete(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      clipBytes = static_cast<double>(clip->MemoryBytes());
    }
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_at"] = longestAt;
  state.counters["mean_frame_ms"] = totalFrames ? total / totalFrames : 0.0;
  state.counters["ms_to_play"] = msToPlay / static_cast<double>(state.iterations());
  state.counters["decoded_MB"] = clipBytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_RadioTrackStart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace redline::testing
