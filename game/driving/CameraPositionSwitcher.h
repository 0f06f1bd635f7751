#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "ui/Button.h"

namespace redline {

// Each click of the switch button moves the main camera to the next pose of the list; the
// first click shows the second pose. The button is hooked on the first frame. An unset
// button leaves the switcher without input; an empty list, an unset camera or an unset pose
// makes the click do nothing (the index still advances over an unset pose).
class CameraPositionSwitcher : public Component {
  REDLINE_COMPONENT(CameraPositionSwitcher)
 public:
  static void Describe(TypeBuilder<CameraPositionSwitcher>& t) {
    t.Field("mainCamera", &CameraPositionSwitcher::mainCamera)
        .Field("cameraPositions", &CameraPositionSwitcher::cameraPositions)
        .Field("switchButton", &CameraPositionSwitcher::switchButton);
  }

  Ref<Camera> mainCamera;
  std::vector<Ref<SceneObject>> cameraPositions;
  Ref<Button> switchButton;

  void OnFirstFrame() override;
  // The index of the pose last applied (0 before any click).
  int CurrentIndex() const { return currentIndex_; }

 private:
  void SwitchCameraPosition();

  int currentIndex_ = 0;
};

}  // namespace redline
