#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"

namespace redline {

// Pauses the whole game (time scale 0) and shows noInternetPanel while the device has no
// network link at all, checking at once and then every checkInterval real seconds, so it
// lifts the pause at the first check that finds the network again. Each check asks the link
// as it is at that moment. Being the game's one writer of the time scale, it sets it back to
// 1 when it goes, so leaving its scene while offline (buttons still work at time scale 0)
// does not leave physics, timers and fades stopped for good.
class InternetCheck : public Component {
  REDLINE_COMPONENT(InternetCheck)
 public:
  static void Describe(TypeBuilder<InternetCheck>& t) {
    t.Field("noInternetPanel", &InternetCheck::noInternetPanel).Field("checkInterval", &InternetCheck::checkInterval);
  }

  Ref<SceneObject> noInternetPanel;
  float checkInterval = 5.0f;

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  Routine CheckRepeatedly();
  void CheckInternet();
};

}  // namespace redline
