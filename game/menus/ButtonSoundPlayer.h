#pragma once

#include <memory>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Button.h"

namespace redline {

// Plays clickSound once on every click of its buttons, over whatever the source plays. Without
// a source it adds one to its own object; without a clip the buttons are wired and stay silent.
class ButtonSoundPlayer : public Component {
  REDLINE_COMPONENT(ButtonSoundPlayer)
 public:
  static void Describe(TypeBuilder<ButtonSoundPlayer>& t) {
    t.Field("clickSound", &ButtonSoundPlayer::clickSound)
        .Field("audioSource", &ButtonSoundPlayer::audioSource)
        .Field("buttons", &ButtonSoundPlayer::buttons);
  }

  std::shared_ptr<AudioClip> clickSound;
  Ref<AudioSource> audioSource;
  std::vector<Ref<Button>> buttons;

  void OnFirstFrame() override;

 private:
  void PlayClickSound();
};

}  // namespace redline
