#pragma once

#include <cstdint>

namespace redline {

// One device's clock. Game time is scaled and capped; real time is not.
struct DeviceClock {
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float frameTime = 0.0f;          // scaled, capped; equals the step inside physics steps
  float unscaledFrameTime = 0.0f;  // as measured
  float physicsStep = 0.02f;
  float timeScale = 1.0f;
  double timeSinceStart = 0.0;     // scaled game time at the start of this frame
  double realTime = 0.0;           // unscaled seconds since the device started
  double physicsAccumulator = 0.0;
  std::int64_t frameCount = 0;
  bool inPhysicsStep = false;
};

// The current device's time, for game code.
struct Time {
  static float FrameTime();
  static float UnscaledFrameTime();
  static float PhysicsStep();
  static void SetPhysicsStep(float seconds);
  static float SinceStart();
  static double SinceStartDouble();
  static float RealTime();
  static double RealTimeDouble();
  static float Scale();
  static void SetScale(float scale);  // negative values are treated as 0
  static std::int64_t FrameCount();
};

}  // namespace redline
