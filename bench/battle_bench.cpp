// One device's frame in an 8-player battle: 8 devices stepped in one process against the
// in-process room server, each driving its own car in the shipped arena.
#include <chrono>

#include <benchmark/benchmark.h>

#include "ShippedBattle.h"
#include "harness/RegisterAll.h"

namespace redline::testing {
namespace {

void BM_BattleDeviceFrame(benchmark::State& state) {
  RegisterAllTypes();
  const int players = static_cast<int>(state.range(0));
  NetHarness net;
  const std::vector<Device*> devices = AddBattlePlayers(net, players);
  if (const std::string why = StartShippedBattle(net, devices); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  net.Step(50);
  for (auto _ : state) net.Step(1);
  // Each iteration steps every device once: the figure per device-frame is time / players.
  state.counters["us_per_device_frame"] = benchmark::Counter(
      static_cast<double>(players), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BattleDeviceFrame)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline::testing
