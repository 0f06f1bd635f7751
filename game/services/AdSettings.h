#pragma once

#include <string>

namespace redline {

class AdToolkit;

// Build with -DREDLINE_AD_GAME_ID=\"...\" to name another app to the ad network.
#ifndef REDLINE_AD_GAME_ID
#define REDLINE_AD_GAME_ID "redline-ads-1"
#endif

// The game's identifiers for the ad network.
class AdSettings {
 public:
  static constexpr const char* kInterstitialPlacement = "Interstitial_Android";
  static constexpr const char* kRewardedPlacement = "Rewarded_Android";

  static std::string GameId() { return REDLINE_AD_GAME_ID; }
  // Tells a device's test-mode provider the game's placements; call once per device.
  static void Install(AdToolkit& toolkit);
};

}  // namespace redline
