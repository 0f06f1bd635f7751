#pragma once

#include <string>

#include "core/Component.h"

namespace redline {

// Loads sceneToLoad `delay` seconds of game time after its first frame. An empty name logs
// "Scene name is empty!" at error level and the scene stays.
class AutoSceneChanger : public Component {
  REDLINE_COMPONENT(AutoSceneChanger)
 public:
  static void Describe(TypeBuilder<AutoSceneChanger>& t) {
    t.Field("delay", &AutoSceneChanger::delay)
        .Field("sceneToLoad", &AutoSceneChanger::sceneToLoad)
        .Invokable("ChangeScene", &AutoSceneChanger::ChangeScene);
  }

  float delay = 5.0f;
  std::string sceneToLoad;

  void OnFirstFrame() override;

 private:
  void ChangeScene();
};

}  // namespace redline
