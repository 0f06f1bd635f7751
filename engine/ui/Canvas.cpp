#include "ui/Canvas.h"

#include "core/SceneObject.h"
#include "ui/UiEventSystem.h"

namespace redline {

bool Canvas::IsRoot() const {
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

const std::shared_ptr<const ScreenCamera>& Canvas::CameraHandle() const {
  static const std::shared_ptr<const ScreenCamera> none;
  return worldSpace ? eventCamera_ : none;
}

void Canvas::OnCreated() {
  if (IsOverlay() && IsRoot()) FitToScreen(UiEventSystem::Of(GetDevice()).ScreenSize());
}

void Canvas::FitToScreen(Vector2 screenSize) {
  ScreenRect* rect = GetComponent<ScreenRect>();
  if (!rect || !IsOverlay() || !IsRoot()) return;
  Transform& t = GetTransform();
  const Vector2 pivot = rect->Pivot();
  // Children keep their anchored positions while the root is moved and resized under them.
  rect->SetSizeDelta(screenSize);
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
  t.SetPosition({screenSize.x * pivot.x, screenSize.y * pivot.y, 0.0f});
  rect->SetLocalPosition(t.LocalPosition());
}

}  // namespace redline
