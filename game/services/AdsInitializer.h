#pragma once

#include <string>

#include "core/Component.h"

namespace redline {

// Starts the ad toolkit on its first frame with the ids set on it, without a listener.
class AdsInitializer : public Component {
  REDLINE_COMPONENT(AdsInitializer)
 public:
  static void Describe(TypeBuilder<AdsInitializer>& t) {
    t.Field("gameId", &AdsInitializer::gameId).Field("testMode", &AdsInitializer::testMode);
  }

  std::string gameId = "YOUR_GAME_ID";
  bool testMode = true;

  void OnFirstFrame() override;
};

}  // namespace redline
