#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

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

void Canvas::OnAfterFrame() {
  // An overlay under a moving object (a car's buttons) would move and turn with it: it is put
  // back on the screen after every frame, before the frame is drawn and the next one's hits.
  if (!IsOverlay() || !IsRoot()) return;
  const ScreenRect* rect = GetComponent<ScreenRect>();
  if (!rect) return;
  const Vector2 screen = UiEventSystem::Of(GetDevice()).ScreenSize();
  const Transform& t = GetTransform();
  const Vector3 fitted{screen.x * rect->Pivot().x, screen.y * rect->Pivot().y, 0.0f};
  const float s = ScaleFactor(screen);
  if (t.Position() != fitted || t.Rotation() != Quaternion::Identity() || t.LossyScale() != Vector3{s, s, 1.0f} ||
      rect->SizeDelta() != screen / s)
    FitToScreen(screen);
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float s = std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
  return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

void Canvas::FitToScreen(Vector2 screenSize) {
  ScreenRect* rect = GetComponent<ScreenRect>();
  if (!rect || !IsOverlay() || !IsRoot()) return;
  Transform& t = GetTransform();
  const Vector2 pivot = rect->Pivot();
  const float s = ScaleFactor(screenSize);
  // Children keep their anchored positions while the root is moved and resized under them.
  rect->SetSizeDelta(screenSize / s);
  // World units are pixels whatever the parents do: no turn, and no scale on the screen but
  // the layout's own.
  t.SetRotation(Quaternion::Identity());
  const Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
  const auto undo = [](float v) { return v == 0.0f ? 1.0f : 1.0f / v; };
  t.SetLocalScale({s * undo(parentScale.x), s * undo(parentScale.y), undo(parentScale.z)});
  t.SetPosition({screenSize.x * pivot.x, screenSize.y * pivot.y, 0.0f});
  rect->SetLocalPosition(t.LocalPosition());
}

}  // namespace redline
