/*
 * Fetches the quality settings held by the current device.
 */
#include "render/QualitySettings.h"

#include "core/Device.h"

namespace redline {

QualitySettings& QualitySettings::Current() { return Device::Current().Slot<QualitySettings>(); }

}  // namespace redline
