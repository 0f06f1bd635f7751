#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Button.h"

namespace redline {

// Each click of changeSceneButton loads sceneName, as it stands (the listener is added on the
// first frame). A name that names no scene goes to the scene load unchanged, which logs it.
class SceneChangeButton : public Component {
  REDLINE_COMPONENT(SceneChangeButton)
 public:
  static void Describe(TypeBuilder<SceneChangeButton>& t) {
    t.Field("changeSceneButton", &SceneChangeButton::changeSceneButton)
        .Field("sceneName", &SceneChangeButton::sceneName);
  }

  Ref<Button> changeSceneButton;
  std::string sceneName;

  void OnFirstFrame() override;

 private:
  void ChangeScene();
};

}  // namespace redline
