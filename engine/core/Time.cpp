/*
 * Forwards to the clock of whichever device is current, looked up again on each call, so nothing
 * is kept between calls.
 */
#include "core/Time.h"

#include <algorithm>

#include "core/Device.h"

namespace redline {
namespace {
DeviceClock& Clock() { return Device::Current().Clock(); }
}  // namespace

float Time::FrameTime() { return Clock().frameTime; }
float Time::UnscaledFrameTime() { return Clock().unscaledFrameTime; }
float Time::PhysicsStep() { return Clock().physicsStep; }
// Zero, negative and NaN inputs all end up as 0.0001, so the step stays above zero.
void Time::SetPhysicsStep(float seconds) { Clock().physicsStep = std::max(0.0001f, seconds); }
// Narrowing costs precision: past 131072 seconds a float moves in steps of 1/64 second.
float Time::SinceStart() { return static_cast<float>(Clock().timeSinceStart); }
double Time::SinceStartDouble() { return Clock().timeSinceStart; }
float Time::RealTime() { return static_cast<float>(Clock().realTime); }
double Time::RealTimeDouble() { return Clock().realTime; }
float Time::Scale() { return Clock().timeScale; }
void Time::SetScale(float scale) { Clock().timeScale = scale > 0.0f ? scale : 0.0f; }
std::int64_t Time::FrameCount() { return Clock().frameCount; }

}  // namespace redline
