#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"
#include "ui/WorldLabel.h"

namespace redline {

// A name floating above a target: after each frame's updates it stands at the target's
// position plus `offset` and faces away from the main camera (world up as up), so the camera
// reads it. Without a target it stays as it is; without a main camera it keeps its rotation.
class NameTag3D : public Component {
  REDLINE_COMPONENT(NameTag3D)
 public:
  static void Describe(TypeBuilder<NameTag3D>& t) {
    t.Field("target", &NameTag3D::target).Field("offset", &NameTag3D::offset).Method("SetName", &NameTag3D::SetName);
  }

  Ref<SceneObject> target;
  Vector3 offset{0.0f, 2.0f, 0.0f};

  // Puts the name on the label, when there is one.
  void SetName(std::string name);

  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  Ref<WorldLabel> playerNameText;
};

}  // namespace redline
