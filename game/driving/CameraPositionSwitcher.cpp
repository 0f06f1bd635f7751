#include "driving/CameraPositionSwitcher.h"

#include "core/SceneObject.h"

namespace redline {

void CameraPositionSwitcher::OnFirstFrame() {
  // Tied to this component, so a click after it is destroyed reaches nothing.
  if (Button* button = switchButton.Get()) button->onClick.AddListener(*this, [this] { SwitchCameraPosition(); });
}

void CameraPositionSwitcher::SwitchCameraPosition() {
  if (cameraPositions.empty()) return;
  currentIndex_ = (currentIndex_ + 1) % static_cast<int>(cameraPositions.size());
  Camera* camera = mainCamera.Get();
  SceneObject* pose = cameraPositions[static_cast<std::size_t>(currentIndex_)].Get();
  if (!camera || !pose) return;
  const Transform& p = pose->GetTransform();
  camera->GetTransform().SetPositionAndRotation(p.Position(), p.Rotation());
}

}  // namespace redline
