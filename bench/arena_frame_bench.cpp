// The frame a player sees in the shipped "Arena" with 8 cars: 8 devices against the in-process
// room server, each driving its own car, and device 0 drawing through the GL window at
// 1280 x 720 (llvmpipe on SDL's offscreen driver when there is no display), for each shadow
// setting. Device 0's frame (input, physics, game, network, drawing finished on the GPU) is
// timed alone; the mean and the 95th percentile are reported, and the draw alone beside them.
// The same for the shipped "Map1" with 8 cars on its spawn pad, measured once its fly-in has
// handed over; a map is to stay within the Arena's budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ShippedBattle.h"
#include "harness/RegisterAll.h"
#include "render/QualitySettings.h"
#include "render/gl/GlError.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/SdlWindow.h"

namespace redline::testing {
namespace {

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void MeasureFrames(benchmark::State& state, const std::string& scene, int settleFrames) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display, when there is one, wins
  RegisterAllTypes();
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(WindowOptions{"arena bench", 1280, 720, false, true, false});
  } catch (const GlError& e) {
    state.SkipWithError(e.what());
    return;
  }
  constexpr int kPlayers = 8;
  constexpr float kFrameTime = 1.0f / 60.0f;
  // Made after the window, so its devices (and the renderer) go first.
  NetHarness net(HarnessOptions::Fixed(kFrameTime));
  const std::vector<Device*> devices = AddBattlePlayers(net, kPlayers);
  Device& player = *devices[0];
  GlRenderer& renderer = player.AddSystem(std::make_unique<GlRenderer>(player, *window));
  if (const std::string why = StartShippedBattle(net, devices, scene); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  net.Devices().With(player, [&] { QualitySettings::Current().SetShadows(static_cast<ShadowQuality>(state.range(0))); });
  net.Step(settleFrames);  // cameras settled, shaders and the shadow map made

  std::vector<double> frameMs, drawMs;
  for (auto _ : state) {
    // NetHarness::Step, with device 0's frame timed on its own.
    net.Network().Advance(kFrameTime);
    for (Device* d : devices) {
      if (d != &player) {
        net.Devices().Step(*d);
        continue;
      }
      const auto start = std::chrono::steady_clock::now();
      net.Devices().Step(*d);
      window->Gl().Finish();
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      drawMs.push_back(renderer.LastFrameMilliseconds());
    }
    net.Server().Pump(net.Network().Now());
  }
  const auto mean = [](const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  state.counters["frame_ms"] = mean(frameMs);
  state.counters["frame_p95_ms"] = Percentile(frameMs, 0.95);
  state.counters["draw_ms"] = mean(drawMs);
  state.counters["draw_p95_ms"] = Percentile(drawMs, 0.95);
  state.counters["drawn"] = renderer.LastMeshStats().drawn;
  state.counters["casters"] = renderer.LastMeshStats().shadowCasters;
  state.counters["objects"] = static_cast<double>(player.GetWorld().Objects().size());
  static const char* const kNames[] = {"shadows off", "hard shadows", "all shadows"};
  state.SetLabel(std::string(kNames[state.range(0)]) + ", " + window->Renderer());
}
void BM_ArenaFrame(benchmark::State& state) { MeasureFrames(state, "Arena", 30); }
// The fly-in lasts 5 s.
void BM_Map1Frame(benchmark::State& state) { MeasureFrames(state, "Map1", 360); }

BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_Map1Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
}  // namespace redline::testing
