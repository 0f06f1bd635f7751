#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

namespace redline {

// Each switch moves the main camera to the next pose of the list; the first switch shows the
// second pose. An unset camera or pose makes the switch do nothing.
// The switch button is hooked up by the scene until the UI library's click listeners can be
// bound here: SwitchCameraPosition is public for that and for tests.
class CameraPositionSwitcher : public Component {
  REDLINE_COMPONENT(CameraPositionSwitcher)
 public:
  static void Describe(TypeBuilder<CameraPositionSwitcher>& t) {
    t.Field("mainCamera", &CameraPositionSwitcher::mainCamera)
        .Field("cameraPositions", &CameraPositionSwitcher::cameraPositions)
        .Method("SwitchCameraPosition", &CameraPositionSwitcher::SwitchCameraPosition);
  }

  Ref<Camera> mainCamera;
  std::vector<Ref<SceneObject>> cameraPositions;

  void SwitchCameraPosition();
  int CurrentIndex() const { return currentIndex_; }

 private:
  int currentIndex_ = 0;
};

}  // namespace redline
