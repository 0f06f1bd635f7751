#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/Objects.h"
#include "harness/Harness.h"
#include "render/gl/GlError.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/SdlInputFeed.h"
#include "render/gl/SdlWindow.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"

namespace redline::testing {

// One device drawing into a hidden 640 x 360 window with the SDL input feed; skips when the
// machine gives no OpenGL 3.3 core context.
struct WindowFixture : ::testing::Test {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    try {
      window = std::make_unique<SdlWindow>(WindowOptions{"test", kWidth, kHeight, false, true, false});
    } catch (const GlError& e) {
      GTEST_SKIP() << "no OpenGL 3.3 core context here: " << e.what();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    feed = &d.AddSystem(std::make_unique<SdlInputFeed>(*window));
    renderer = &d.AddSystem(std::make_unique<GlRenderer>(d, *window));
    h.With(d, [&] { canvas = &Objects::Create("Canvas").AddComponent<Canvas>(); });
    Step();  // the first frame sizes the canvas to the window
  }
  void TearDown() override {
    // The device's systems hold the window: the device goes first.
    h.RemoveDevice(d);
  }

  void Step(int frames = 1) { h.Step(d, frames); }
  Screenshot Shot() {
    renderer->CaptureNextFrame();
    Step();
    return renderer->Captured();
  }

  // A panel with an image of a colour, its bottom-left corner at (x, y) of its parent (the screen).
  SceneObject& Panel(const std::string& name, float x, float y, float w, float hgt, Color color,
                     SceneObject* parent = nullptr) {
    return h.With(d, [&]() -> SceneObject& {
      SceneObject& o = Objects::Create(name, parent ? parent : &canvas->Object());
      auto& r = o.AddComponent<ScreenRect>();
      r.SetAnchors({0, 0}, {0, 0});
      r.SetPivot({0, 0});
      r.SetSize({w, hgt});
      r.SetAnchoredPosition({x, y});  // from the parent's bottom-left corner
      o.AddComponent<Image>().color = color;
      return o;
    });
  }

  // SDL counts window rows from the top.
  static void PushMouse(Uint32 type, Uint32 windowId, int x, int yFromBottom) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = kHeight - 1 - yFromBottom;
    SDL_PushEvent(&e);
  }

  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 1.0f / 60.0f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  std::unique_ptr<SdlWindow> window;
  SdlInputFeed* feed = nullptr;
  GlRenderer* renderer = nullptr;
  Canvas* canvas = nullptr;
};

// Keeps the video subsystem and the GL library loaded for the whole test program, so Mesa's
// drivers are not unloaded between tests (their process-long allocations then stay known
// to the leak checker's suppressions).
class VideoEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};

// Colours compared per channel, within a tolerance for blending and rounding.
inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 0.02f) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

}  // namespace redline::testing
