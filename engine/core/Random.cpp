/*
 * Forwards each call to the current device's random source, so devices don't share a sequence;
 * without a current device the calls throw.
 */
#include "core/Random.h"

#include "core/Device.h"

namespace redline {

float Random::Value() { return Device::Current().GetRandom().Value(); }
float Random::Range(float a, float b) { return Device::Current().GetRandom().Range(a, b); }
int Random::Range(int a, int b) { return Device::Current().GetRandom().Range(a, b); }
int Random::RangeInclusive(int a, int b) { return Device::Current().GetRandom().RangeInclusive(a, b); }

}  // namespace redline
