/*
 * Keeps the label found at creation for later name changes, and places and turns the tag in the
 * after-frame step.
 */
#include "menus/NameTag3D.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/Camera.h"

namespace redline {

void NameTag3D::OnCreated() { playerNameText = Ref<WorldLabel>::FromRaw(Object().GetComponent<WorldLabel>()); }

void NameTag3D::SetName(std::string name) {
  if (WorldLabel* label = playerNameText.Get()) label->SetText(std::move(name));
}

void NameTag3D::OnAfterFrame() {
  const SceneObject* followed = target.Get();
  if (!followed) return;
  Transform& self = GetTransform();
  self.SetPosition(followed->GetTransform().Position() + offset);
  // The direction runs from the camera to the tag, and it uses the position set just above, so the
  // move must come first.
  if (const Camera* camera = Camera::Main())
    self.SetRotation(Quaternion::LookRotation(self.Position() - camera->GetTransform().Position()));
}

}  // namespace redline
