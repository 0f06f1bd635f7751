/*
 * Polls the active scene each frame to show or hide the exit button and to read Escape; key and
 * click both end in Exit, which checks the scene again for itself.
 */
#include "multiplayer/MatchExit.h"

#include <algorithm>

#include "core/Device.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "input/Input.h"
#include "multiplayer/DeviceRoom.h"
#include "ui/Button.h"

namespace redline {

void MatchExit::Describe(TypeBuilder<MatchExit>& t) {
  t.Field("exitButton", &MatchExit::exitButton)
      .Field("matchScenes", &MatchExit::matchScenes)
      .Field("menuScene", &MatchExit::menuScene)
      .Method("Exit", &MatchExit::Exit);
}

bool MatchExit::InMatchScene() const {
  const SceneManager& scenes = GetDevice().Scenes();
  // A pending load counts as being outside the match, so a second Escape or click cannot leave and
  // load again.
  return !scenes.HasPendingLoad() &&
         std::find(matchScenes.begin(), matchScenes.end(), scenes.ActiveSceneName()) != matchScenes.end();
}

void MatchExit::OnFirstFrame() {
  if (exitButton) exitButton->onClick.AddListener(*this, [this] { Exit(); });
}

void MatchExit::OnFrame() {
  const bool inMatch = InMatchScene();
  if (exitButton && exitButton->Object().ActiveSelf() != inMatch) exitButton->Object().SetActive(inMatch);
  if (inMatch && Input::GetKeyDown(KeyCode::Escape)) Exit();
}

void MatchExit::Exit() {
  if (!InMatchScene()) return;
  RoomClient& client = DeviceRoom::Client();
  // Without a room, as after a lost connection, the menu is still loaded.
  if (client.InRoom()) client.LeaveRoom();
  GetDevice().Scenes().LoadScene(menuScene);
}

}  // namespace redline
