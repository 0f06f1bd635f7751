/*
 * Gives UI tests one device with an 800 x 600 overlay canvas and a record of what their listeners
 * heard. The fixture registers the component types before it creates the canvas, and its helpers
 * create objects inside With, which runs a callable for that device. Probe methods bound in scene
 * files and Hear calls in test lambdas append to the same per-device list, so Lines() shows both
 * kinds in one order.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/TypeRegistry.h"
#include "harness/Harness.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/ScreenRect.h"
#include "ui/UiEventSystem.h"
#include "ui/UiTypes.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

// What test listeners heard, in order.
struct Heard {
  std::vector<std::string> lines;
};

// A target for scene listeners.
class Probe : public Component {
  REDLINE_COMPONENT(Probe)
 public:
  // These strings are the names a scene listener can give as "method". The signature decides its
  // "arg": Add takes an int, Ping none.
  static void Describe(TypeBuilder<Probe>& t) {
    t.Method("Ping", &Probe::Ping).Method("Add", &Probe::Add).Method("Say", &Probe::Say).Method("Fail", &Probe::Fail);
  }
  void Ping() { Log("ping"); }
  void Add(int n) { Log("add " + std::to_string(n)); }
  void Say(std::string s) { Log("say " + s); }
  void Fail() { throw PlatformError("probe failed"); }

 private:
  void Log(const std::string& s) { GetDevice().Slot<Heard>().lines.push_back(Object().Name() + "." + s); }
};

inline void RegisterUiTestTypes() {
  RegisterUiTypes();
  TypeRegistry::Global().Add<Probe>();
}

// One device with an overlay canvas of 800 x 600 and helpers to put elements on it.
struct UiFixture : ::testing::Test {
  UiFixture() {
    RegisterUiTestTypes();
    h.With(d, [&] {
      UiEventSystem::Of(d).SetScreenSize({800, 600});
      canvas = &Objects::Create("Canvas").AddComponent<Canvas>();
    });
  }

  template <class F>
  decltype(auto) With(F&& f) {
    // Returning decltype(auto) lets references through, so Element can hand out the created object
    // itself.
    return h.With(d, std::forward<F>(f));
  }

  // An element with an image, centred at (x, y) of the screen, size w x h.
  SceneObject& Element(const std::string& name, float x, float y, float w, float hgt, SceneObject* parent = nullptr) {
    return With([&]() -> SceneObject& {
      SceneObject& o = Objects::Create(name, parent ? parent : &canvas->Object());
      ScreenRect& r = o.AddComponent<ScreenRect>();
      r.SetSize({w, hgt});
      // Anchored positions count from the parent's centre here: a child at (300, 300) under a
      // parent centred at (400, 300) gets (-100, 0).
      const Vector2 origin = parent ? parent->GetComponent<ScreenRect>()->ScreenCenter() : Vector2{400, 300};
      r.SetAnchoredPosition(Vector2{x, y} - origin);
      o.AddComponent<Image>();
      return o;
    });
  }
  Button& ButtonAt(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
    SceneObject& o = Element(name, x, y, 100, 40, parent);
    return With([&]() -> Button& { return o.AddComponent<Button>(); });
  }
  std::vector<std::string>& Lines() { return d.Slot<Heard>().lines; }
  void Hear(const std::string& s) { Lines().push_back(s); }

  // Members are initialised in the order written: d needs h, and ui needs d.
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice();
  Canvas* canvas = nullptr;
  UiDriver ui{d};
};

}  // namespace redline::testing
