/*
 * Finds the current device's installed client by its base type, else gives the refusing client
 * from the device's slot.
 */
#include "online/services/PlayerServices.h"

#include "core/Device.h"
#include "online/services/UnconfiguredPlayerServices.h"

namespace redline {

PlayerServices& PlayerServices::Current() {
  Device& device = Device::Current();
  if (auto* installed = device.FindSystem<PlayerServices>()) return *installed;
  return device.Slot<UnconfiguredPlayerServices>();
}

}  // namespace redline
