/*
 * Schedules one delayed scene load when the component starts.
 */
#include "menus/AutoSceneChanger.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneManager.h"

namespace redline {

// The method is found by name, so this string must match the one given to Invokable in Describe.
void AutoSceneChanger::OnFirstFrame() { Invoke("ChangeScene", delay); }

void AutoSceneChanger::ChangeScene() {
  if (sceneToLoad.empty()) {
    Log::Error("Scene name is empty!");
    return;
  }
  GetDevice().Scenes().LoadScene(sceneToLoad);
}

}  // namespace redline
