/*
 * Averages the frame rate over a window of unscaled time and switches shadows when the result
 * crosses the target, tracking the last switch in its own flag.
 */
#include "settings/FPSShadowManager.h"

#include "core/LogSink.h"
#include "core/Time.h"
#include "render/QualitySettings.h"

namespace redline {

void FPSShadowManager::OnFrame() {
  const float dt = Time::UnscaledFrameTime();
  ++framesAccumulator_;
  timeAccumulator_ += dt;
  timer_ += dt;
  // Both time counters grow and reset together; this one ends the window, the other divides the
  // frames.
  if (timer_ < checkInterval) return;
  const float rate = static_cast<float>(framesAccumulator_) / timeAccumulator_;
  const float target = static_cast<float>(targetFPS);
  // At a target of 25, a window averaging 24 turns shadows off and one of exactly 25 turns them
  // on.
  if (rate < target && shadowsEnabled_) {
    DisableShadows();
  } else if (rate >= target && !shadowsEnabled_) {
    EnableShadows();
  }
  timeAccumulator_ = 0.0f;
  framesAccumulator_ = 0;
  timer_ = 0.0f;
}

void FPSShadowManager::DisableShadows() {
  QualitySettings::Current().SetShadows(ShadowQuality::Off);
  shadowsEnabled_ = false;
  Log::Info("Shadows disabled due to low FPS.");
}

void FPSShadowManager::EnableShadows() {
  QualitySettings::Current().SetShadows(ShadowQuality::All);
  shadowsEnabled_ = true;
  Log::Info("Shadows enabled.");
}

}  // namespace redline
