/*
 * Registers the interstitial and rewarded placements that the ad components load and show.
 */
#include "services/AdSettings.h"

#include "ads/AdToolkit.h"

namespace redline {

void AdSettings::Install(AdToolkit& toolkit) {
  toolkit.Provider().AddPlacement(kInterstitialPlacement);
  toolkit.Provider().AddPlacement(kRewardedPlacement);
}

}  // namespace redline
