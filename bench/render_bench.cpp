// Frame time of the window backend on this machine's GL (llvmpipe on SDL's offscreen driver
// when there is no display): a ground plane and eight cars of boxes and wheels, seen at
// 1280 x 720 from behind the pack, for each shadow setting. Each frame is finished on the GPU
// before the clock stops.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Objects.h"
#include "core/Transform.h"
#include "harness/Harness.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/MeshRenderer.h"
#include "render/PrimitiveMesh.h"
#include "render/QualitySettings.h"
#include "render/gl/GlError.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/SdlWindow.h"

namespace redline::testing {
namespace {

void Part(SceneObject& parent, PrimitiveShape shape, Vector3 at, Vector3 euler, Vector3 scale, Color color) {
  SceneObject& o = Objects::Create("Part", &parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalRotation(Quaternion::Euler(euler));
  o.GetTransform().SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = PrimitiveMesh::Get(shape);
  r.SetColor(color);
}

// A body and a cabin of boxes on four wheels, 1.8 x 4.2 metres.
void Car(Vector3 at, Color paint) {
  SceneObject& car = Objects::Create("Car");
  car.GetTransform().SetPosition(at);
  Part(car, PrimitiveShape::Box, {0, 0.45f, 0}, {}, {1.8f, 0.6f, 4.2f}, paint);
  Part(car, PrimitiveShape::Box, {0, 1.0f, -0.3f}, {}, {1.5f, 0.5f, 2.0f}, paint);
  const Color tyre{0.1f, 0.1f, 0.1f, 1};
  for (float x : {-0.95f, 0.95f})
    for (float z : {-1.3f, 1.3f}) Part(car, PrimitiveShape::Cylinder, {x, 0, z}, {0, 0, 90}, {0.7f, 0.15f, 0.7f}, tyre);
}

void Scene() {
  SceneObject& ground = Objects::Create("Ground");
  ground.GetTransform().SetLocalScale({10, 1, 10});
  auto& g = ground.AddComponent<MeshRenderer>();
  g.mesh = PrimitiveMesh::Get(PrimitiveShape::Plane);
  g.SetColor({0.45f, 0.5f, 0.45f, 1});
  const Color paints[8] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.25f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.7f, 0.2f, 1},
                           {0.9f, 0.9f, 0.9f, 1},  {0.6f, 0.2f, 0.8f, 1},  {0.95f, 0.5f, 0.1f, 1}, {0.2f, 0.2f, 0.25f, 1}};
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i % 4) * 4.5f - 6.75f, z = static_cast<float>(i / 4) * 7.0f;
    Car({x, 0.35f, z}, paints[i]);
  }
  SceneObject& camera = Objects::Create("Camera");
  camera.SetTag(Camera::kMainCameraTag);
  camera.GetTransform().SetPositionAndRotation({0, 7, -14}, Quaternion::Euler({22, 0, 0}));
  camera.AddComponent<Camera>();
  SceneObject& sun = Objects::Create("Sun");
  sun.GetTransform().SetRotation(Quaternion::Euler({50, -30, 0}));
  sun.AddComponent<DirectionalLight>();
}

void BM_EightCarsFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display, when there is one, wins
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(WindowOptions{"render bench", 1280, 720, false, true, false});
  } catch (const GlError& e) {
    state.SkipWithError(e.what());
    return;
  }
  Harness h(HarnessOptions::Fixed(1.0f / 60.0f));
  Device& d = h.AddDevice();
  GlRenderer& renderer = d.AddSystem(std::make_unique<GlRenderer>(d, *window));
  h.With(d, [&] {
    Scene();
    QualitySettings::Current().SetShadows(static_cast<ShadowQuality>(state.range(0)));
  });
  h.Step(d, 5);  // shaders, meshes and the shadow map made
  double renderMs = 0.0;
  for (auto _ : state) {
    h.Step(d);
    window->Gl().Finish();
    renderMs += renderer.LastFrameMilliseconds();
  }
  state.counters["render_ms"] = benchmark::Counter(renderMs / static_cast<double>(state.iterations()));
  state.counters["drawn"] = renderer.LastMeshStats().drawn;
  state.counters["casters"] = renderer.LastMeshStats().shadowCasters;
  static const char* const kNames[] = {"shadows off", "hard shadows", "all shadows"};
  state.SetLabel(std::string(kNames[state.range(0)]) + ", " + window->Renderer());
  h.RemoveDevice(d);  // its renderer goes before the window
}
BENCHMARK(BM_EightCarsFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace redline::testing
