/*
 * Drives the panel and the time scale from a single reachability reading per check, in one endless
 * routine.
 */
#include "settings/InternetCheck.h"

#include "core/Device.h"
#include "core/Time.h"

namespace redline {

void InternetCheck::OnFirstFrame() { StartRoutine(CheckRepeatedly()); }

void InternetCheck::OnDestroyed() { Time::SetScale(1.0f); }

Routine InternetCheck::CheckRepeatedly() {
  while (true) {
    CheckInternet();
    // Real seconds, because game time stands still at scale 0 and the check that lifts the pause
    // would never come.
    co_await WaitRealSeconds{checkInterval};
  }
}

void InternetCheck::CheckInternet() {
  SceneObject* panel = noInternetPanel.Get();
  if (!panel) return;
  const bool offline = GetDevice().App().Reachability() == NetworkReachability::NotReachable;
  panel->SetActive(offline);
  Time::SetScale(offline ? 0.0f : 1.0f);
}

}  // namespace redline
