#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "menus/MenuFade.h"
#include "ui/Image.h"

namespace redline {

// Shows an image once per scene visit: from the first frame its object is active and the
// image invisible; after `delay` seconds it fades in over fadeDuration, stays showTime, fades
// out, and its object is deactivated, all on game time. Without an image it does nothing.
class FadeImageController : public Component {
  REDLINE_COMPONENT(FadeImageController)
 public:
  static void Describe(TypeBuilder<FadeImageController>& t) {
    t.Field("imageToFade", &FadeImageController::imageToFade)
        .Field("delay", &FadeImageController::delay)
        .Field("fadeDuration", &FadeImageController::fadeDuration)
        .Field("showTime", &FadeImageController::showTime);
  }

  Ref<Image> imageToFade;
  float delay = 2.0f;
  float fadeDuration = 1.0f;
  float showTime = 3.0f;

  void OnFirstFrame() override;

 private:
  Routine FadeSequence();
  MenuFade::Fade FadeImage(float startAlpha, float endAlpha);
};

}  // namespace redline
