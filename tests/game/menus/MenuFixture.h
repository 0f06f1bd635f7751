#pragma once

// One phone on quarter-second frames (so seconds of game time are whole frames, and under the
// engine's 1/3 s cap on a frame) with empty scenes to go to, and every scene type registered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "harness/Harness.h"
#include "harness/RegisterAll.h"
#include "menus/TermsAndPolicyUI.h"

namespace redline::testing {

inline constexpr float kFrame = 0.25f;

// A UI element placed by its anchors alone, with a picture so the pointer can hit it.
inline std::string Widget(const std::string& id, const std::string& type, float x, float y,
                          const std::string& fields = "{}") {
  const std::string at = "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
      {"type": "ScreenRect", "fields": {"anchorMin": )" + at + R"(, "anchorMax": )" + at +
         R"(, "sizeDelta": [120, 60]}},
      {"type": "Image"}, {"id": ")" + id + R"(C", "type": ")" + type + R"(", "fields": )" + fields + "}]}";
}

// A terms gate with its panel (laid over the whole canvas) holding the tick box and both buttons.
inline std::string GateObjects(bool boxTicked = false) {
  return R"({"name": "Gate", "components": [{"type": "TermsAndPolicyUI", "fields": {
        "termsPanel": {"object": "panel"}, "readToggle": {"component": "readC"},
        "agreeButton": {"component": "agreeC"}, "disagreeButton": {"component": "disagreeC"}}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "panel", "name": "Panel", "components": [
          {"type": "ScreenRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}], "children": [)" +
         Widget("read", "Toggle", 0.5f, 0.6f, boxTicked ? R"({"isOn": true})" : "{}") + ", " +
         Widget("agree", "Button", 0.3f, 0.3f) + ", " + Widget("disagree", "Button", 0.7f, 0.3f) + "]}]}";
}

struct MenuFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(kFrame)};
  Device* d = &h.AddDevice("phone");

  MenuFixture() {
    RegisterAllTypes();
    for (const char* scene : {"MainScene", "MainMenu", "Next"}) h.AddSceneText(scene, R"({"objects": []})");
  }

  // Loads the scene text as "Start"; its first frames run with the next step.
  void Start(const std::string& objects) {
    h.AddSceneText("Start", R"({"objects": [)" + objects + "]}");
    h.LoadScene(*d, "Start");
  }
  void Seconds(float seconds) { h.Step(static_cast<int>(std::lround(seconds / kFrame))); }
  std::string Scene() const { return d->Scenes().ActiveSceneName(); }
  // Finds active objects only, as the engine's search does.
  SceneObject* Find(const char* name) { return Harness::FindObject(*d, name); }
  // Whether the scene's terms gate shows its panel (hidden objects are not found by name).
  bool PanelShown() {
    const TermsAndPolicyUI* gate = Harness::Find<TermsAndPolicyUI>(*d);
    return gate && gate->termsPanel->ActiveInHierarchy();
  }
  void SetTimeScale(float scale) {
    h.With(*d, [&] { Time::SetScale(scale); });
  }
};

}  // namespace redline::testing
