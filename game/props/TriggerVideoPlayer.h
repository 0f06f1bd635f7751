#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "media/VideoPlayer.h"

namespace redline {

class Collider;

// A video screen: plays videoUrl on videoPlayer, looping, while an object tagged "Player" is
// in this volume. Any such object leaving stops it, even if another is still inside. The address
// is http or https, or relative to the game's own services (the player refuses others with a
// warning).
class TriggerVideoPlayer : public Component {
  REDLINE_COMPONENT(TriggerVideoPlayer)
 public:
  static void Describe(TypeBuilder<TriggerVideoPlayer>& t) {
    t.Field("videoPlayer", &TriggerVideoPlayer::videoPlayer).Field("videoUrl", &TriggerVideoPlayer::videoUrl);
  }

  Ref<VideoPlayer> videoPlayer;
  std::string videoUrl;

  void OnFirstFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace redline
