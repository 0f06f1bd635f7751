/*
 * Sums the held directions into a move on the transform, then splits one finger's drag into yaw
 * for the character and pitch for its camera.
 */
#include "driving/MobileCharacterController.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "input/Input.h"

namespace redline {

void MobileCharacterController::OnFrame() {
  Transform& self = GetTransform();
  Vector3 direction;
  // Opposite buttons held together cancel out.
  if (isMovingForward_) direction = direction + self.Forward();
  if (isMovingBack_) direction = direction - self.Forward();
  if (isMovingLeft_) direction = direction - self.Right();
  if (isMovingRight_) direction = direction + self.Right();
  self.SetPosition(self.Position() + direction * (moveSpeed * Time::FrameTime()));

  if (Input::TouchCount() != 1) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase != TouchPhase::Moved) return;
  if (Camera* camera = playerCamera.Get()) camera->GetTransform().Rotate({-touch.delta.y * rotationSpeed, 0.0f, 0.0f});
  // No frame time here, since the delta is already a distance: 50 pixels at 0.2 turn 10 degrees.
  self.Rotate({0.0f, touch.delta.x * rotationSpeed, 0.0f});
}

}  // namespace redline
