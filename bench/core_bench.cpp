// Cost of the frame loop: per-frame callbacks over many objects, and routines resumed each frame.
#include <benchmark/benchmark.h>

#include "core/Objects.h"
#include "core/Routine.h"
#include "harness/Harness.h"

namespace redline {
namespace {

class Spinner : public Component {
  REDLINE_COMPONENT(Spinner)
 public:
  void OnFrame() override { angle += 1.0f; }
  float angle = 0.0f;
};

// Declares no OnFrame, so stepping these objects gives the baseline to set Spinner's figure
// against.
class Idle : public Component {
  REDLINE_COMPONENT(Idle)
};

class Looper : public Component {
  REDLINE_COMPONENT(Looper)
 public:
  // Never returns: each pass adds one to count and suspends at the co_await until the next frame,
  // so a started routine lasts as long as the benchmark steps.
  Routine Loop() {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  }
  long count = 0;
};

testing::HarnessOptions Options() {
  testing::HarnessOptions o;
  o.memoryPreferences = true;
  return o;
}

// T is the only difference between the two callback benchmarks; setup, stepping and item count are
// shared, so their figures compare directly.
template <class T>
void FrameOver(benchmark::State& state) {
  testing::Harness h(Options());
  Device& d = h.AddDevice();
  const int n = static_cast<int>(state.range(0));
  h.With(d, [&] {
    for (int i = 0; i < n; ++i) Objects::Create("o").AddComponent<T>();
  });
  // One untimed step keeps any cost found only in the first frame out of the measurement.
  h.Step(d);
  for (auto _ : state) d.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}

// Per object per frame: the items/s figure is objects stepped per second.
void BM_FrameCallbacks(benchmark::State& state) { FrameOver<Spinner>(state); }
void BM_FrameWithoutCallbacks(benchmark::State& state) { FrameOver<Idle>(state); }
BENCHMARK(BM_FrameCallbacks)->Arg(10000);
BENCHMARK(BM_FrameWithoutCallbacks)->Arg(10000);

void BM_RoutineResumedEachFrame(benchmark::State& state) {
  testing::Harness h(Options());
  Device& d = h.AddDevice();
  const int n = static_cast<int>(state.range(0));
  h.With(d, [&] {
    for (int i = 0; i < n; ++i) {
      auto& l = Objects::Create("o").AddComponent<Looper>();
      l.StartRoutine(l.Loop());
    }
  });
  for (auto _ : state) d.Step(1.0f / 60.0f);
  // One routine per object, so 100 iterations over 1000 objects count as 100,000 items.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResumedEachFrame)->Arg(1000);

}  // namespace
}  // namespace redline
