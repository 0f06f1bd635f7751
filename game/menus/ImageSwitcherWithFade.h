#pragma once

#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "menus/MenuFade.h"
#include "ui/Image.h"

namespace redline {

// Changes an image to the next of its pictures every switchInterval seconds of game time,
// round and round: a fade-out of fadeDuration, the next picture, a fade-in. The interval runs
// on during a switch, so with an interval shorter than two fades the switches overlap.
class ImageSwitcherWithFade : public Component {
  REDLINE_COMPONENT(ImageSwitcherWithFade)
 public:
  static void Describe(TypeBuilder<ImageSwitcherWithFade>& t) {
    t.Field("targetImage", &ImageSwitcherWithFade::targetImage)
        .Field("sprites", &ImageSwitcherWithFade::sprites)
        .Field("switchInterval", &ImageSwitcherWithFade::switchInterval)
        .Field("fadeDuration", &ImageSwitcherWithFade::fadeDuration);
  }

  Ref<Image> targetImage;
  std::vector<AssetPath> sprites;
  float switchInterval = 3.0f;
  float fadeDuration = 0.5f;

  int CurrentIndex() const { return currentIndex; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Routine SwitchImageWithFade();
  MenuFade::Fade FadeImage(float from, float to);
  void Show(int index);

  int currentIndex = 0;
  float timer = 0.0f;
};

}  // namespace redline
