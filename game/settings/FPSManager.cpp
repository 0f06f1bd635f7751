/*
 * Counts frames and real time over a window, then compares the average rate with the target and
 * flips shadows only when its own flag shows a change is due.
 */
#include "settings/FPSManager.h"

#include "core/LogSink.h"
#include "core/Time.h"
#include "render/QualitySettings.h"

namespace redline {

void FPSManager::OnFrame() {
  ++framesCount_;
  timer_ += Time::UnscaledFrameTime();
  if (timer_ < checkInterval) return;
  // Divides by the time measured, as a window overruns: 29 frames in 1.02 seconds are about 28.4.
  const float rate = static_cast<float>(framesCount_) / timer_;
  const float target = static_cast<float>(targetMinFPS);
  if (rate < target && !shadowsDisabled_) {
    DisableShadows();
  } else if (rate >= target && shadowsDisabled_) {
    EnableShadows();
  }
  timer_ = 0.0f;
  framesCount_ = 0;
}

void FPSManager::DisableShadows() {
  QualitySettings::Current().SetShadows(ShadowQuality::Off);
  shadowsDisabled_ = true;
  Log::Info("Shadows disabled to improve FPS.");
}

void FPSManager::EnableShadows() {
  QualitySettings::Current().SetShadows(ShadowQuality::All);
  shadowsDisabled_ = false;
  Log::Info("Shadows enabled.");
}

}  // namespace redline
