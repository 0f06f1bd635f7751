#pragma once

#include <cstdint>

#include "core/Component.h"

namespace redline {

// Switches shadows off while the frame rate, measured over windows of checkInterval real
// seconds, is below targetMinFPS, and on again once a window reaches it. It acts only on its
// own record of what it did, never on the player's stored choice.
class FPSManager : public Component {
  REDLINE_COMPONENT(FPSManager)
 public:
  static void Describe(TypeBuilder<FPSManager>& t) {
    t.Field("targetMinFPS", &FPSManager::targetMinFPS).Field("checkInterval", &FPSManager::checkInterval);
  }

  std::int32_t targetMinFPS = 30;
  float checkInterval = 1.0f;

  bool ShadowsDisabled() const { return shadowsDisabled_; }

  void OnFrame() override;

 private:
  void DisableShadows();
  void EnableShadows();

  bool shadowsDisabled_ = false;
  float timer_ = 0.0f;
  std::int32_t framesCount_ = 0;
};

}  // namespace redline
