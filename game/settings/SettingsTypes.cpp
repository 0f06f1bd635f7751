/*
 * Puts nine component types from the settings folder into the one global type registry, covering
 * the settings controls, both frame-rate governors, the network watchers and the button lock. A
 * type added to that folder needs its own Add line here.
 */
#include "settings/SettingsTypes.h"

#include "core/TypeRegistry.h"
#include "settings/ButtonConditionLock.h"
#include "settings/ConnectionIndicator.h"
#include "settings/FPSManager.h"
#include "settings/FPSSettingsSlider.h"
#include "settings/FPSShadowManager.h"
#include "settings/InternetCheck.h"
#include "settings/ResolutionDropdown.h"
#include "settings/ShadowToggle.h"
#include "settings/VolumeSlider.h"

namespace redline {

void RegisterSettingsTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<ShadowToggle>();
  r.Add<VolumeSlider>();
  r.Add<ResolutionDropdown>();
  r.Add<FPSManager>();
  r.Add<FPSShadowManager>();
  r.Add<FPSSettingsSlider>();
  r.Add<InternetCheck>();
  r.Add<ConnectionIndicator>();
  r.Add<ButtonConditionLock>();
}

}  // namespace redline
