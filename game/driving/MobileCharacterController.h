#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "render/Camera.h"

namespace redline {

// An on-foot character: four hold buttons (their press and release bound to the operations
// below) move it along its own axes, straight on the transform; one moving finger turns it
// about its up axis and tilts its camera, with no limit on the tilt.
class MobileCharacterController : public Component {
  REDLINE_COMPONENT(MobileCharacterController)
 public:
  static void Describe(TypeBuilder<MobileCharacterController>& t) {
    t.Field("moveSpeed", &MobileCharacterController::moveSpeed)
        .Field("rotationSpeed", &MobileCharacterController::rotationSpeed)
        .Field("playerCamera", &MobileCharacterController::playerCamera)
        .Method("OnMoveForwardDown", &MobileCharacterController::OnMoveForwardDown)
        .Method("OnMoveForwardUp", &MobileCharacterController::OnMoveForwardUp)
        .Method("OnMoveBackDown", &MobileCharacterController::OnMoveBackDown)
        .Method("OnMoveBackUp", &MobileCharacterController::OnMoveBackUp)
        .Method("OnMoveLeftDown", &MobileCharacterController::OnMoveLeftDown)
        .Method("OnMoveLeftUp", &MobileCharacterController::OnMoveLeftUp)
        .Method("OnMoveRightDown", &MobileCharacterController::OnMoveRightDown)
        .Method("OnMoveRightUp", &MobileCharacterController::OnMoveRightUp);
  }

  float moveSpeed = 5.0f;
  float rotationSpeed = 0.2f;  // degrees per pixel of finger movement
  Ref<Camera> playerCamera;

  void OnMoveForwardDown() { isMovingForward_ = true; }
  void OnMoveForwardUp() { isMovingForward_ = false; }
  void OnMoveBackDown() { isMovingBack_ = true; }
  void OnMoveBackUp() { isMovingBack_ = false; }
  void OnMoveLeftDown() { isMovingLeft_ = true; }
  void OnMoveLeftUp() { isMovingLeft_ = false; }
  void OnMoveRightDown() { isMovingRight_ = true; }
  void OnMoveRightUp() { isMovingRight_ = false; }

  void OnFrame() override;

 private:
  bool isMovingForward_ = false;
  bool isMovingBack_ = false;
  bool isMovingLeft_ = false;
  bool isMovingRight_ = false;
};

}  // namespace redline
