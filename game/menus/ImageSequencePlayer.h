#pragma once

#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "menus/MenuFade.h"
#include "ui/Image.h"

namespace redline {

// A slide show in one image: each picture fades in, is held and fades out, with its own times
// (a timing list shorter than the pictures lends its last entry to the later ones), then the
// next; with `loop` it starts over after the last, otherwise it ends on the last picture at
// alpha 0. It does not run without pictures or with an empty timing list. All on game time.
class ImageSequencePlayer : public Component {
  REDLINE_COMPONENT(ImageSequencePlayer)
 public:
  static void Describe(TypeBuilder<ImageSequencePlayer>& t) {
    t.Field("targetImage", &ImageSequencePlayer::targetImage)
        .Field("sprites", &ImageSequencePlayer::sprites)
        .Field("displayTimes", &ImageSequencePlayer::displayTimes)
        .Field("fadeTimes", &ImageSequencePlayer::fadeTimes)
        .Field("loop", &ImageSequencePlayer::loop);
  }

  Ref<Image> targetImage;  // the image on this object when unset
  std::vector<AssetPath> sprites;
  std::vector<float> displayTimes;  // seconds fully shown, by picture
  std::vector<float> fadeTimes;     // seconds of each fade, by picture
  bool loop = false;

  int Index() const { return index; }

  void OnFirstFrame() override;

 private:
  Routine PlaySequence();
  MenuFade::Fade FadeImage(float startAlpha, float endAlpha, float time);

  int index = 0;
};

}  // namespace redline
