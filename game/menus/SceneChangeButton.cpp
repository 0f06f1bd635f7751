/*
 * Ties a button's click to a scene load; changeSceneButton must be set before the first frame.
 */
#include "menus/SceneChangeButton.h"

#include "core/Device.h"
#include "core/SceneManager.h"

namespace redline {

void SceneChangeButton::OnFirstFrame() {
  changeSceneButton->onClick.AddListener(*this, [this] { ChangeScene(); });
}

void SceneChangeButton::ChangeScene() { GetDevice().Scenes().LoadScene(sceneName); }

}  // namespace redline
