#pragma once

#include <cstdint>

#include "core/Component.h"

namespace redline {

// The other frame-rate governor: like FPSManager with its own threshold (25) and texts; the
// two do not coordinate when a scene holds both.
class FPSShadowManager : public Component {
  REDLINE_COMPONENT(FPSShadowManager)
 public:
  static void Describe(TypeBuilder<FPSShadowManager>& t) {
    t.Field("targetFPS", &FPSShadowManager::targetFPS).Field("checkInterval", &FPSShadowManager::checkInterval);
  }

  std::int32_t targetFPS = 25;
  float checkInterval = 1.0f;

  bool ShadowsEnabled() const { return shadowsEnabled_; }

  void OnFrame() override;

 private:
  void DisableShadows();
  void EnableShadows();

  float timeAccumulator_ = 0.0f;
  std::int32_t framesAccumulator_ = 0;
  float timer_ = 0.0f;
  bool shadowsEnabled_ = true;
};

}  // namespace redline
