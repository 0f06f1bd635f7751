/*
 * Configures the player once on the first frame, then lets tagged objects start and stop it;
 * changing videoUrl after that first frame does not reach the player.
 */
#include "props/TriggerVideoPlayer.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"

namespace redline {

void TriggerVideoPlayer::OnFirstFrame() {
  VideoPlayer& player = *videoPlayer;
  player.url = videoUrl;
  player.playOnCreation = false;
  player.loop = true;
}

void TriggerVideoPlayer::OnTriggerEnter(Collider& other) {
  if (other.Object().CompareTag("Player")) videoPlayer->Play();
}

void TriggerVideoPlayer::OnTriggerExit(Collider& other) {
  if (other.Object().CompareTag("Player")) videoPlayer->Stop();
}

}  // namespace redline
