#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "ui/Image.h"

namespace redline {

class Collider;

// A trigger volume that shows imageToShow when an object tagged "Player" enters it: fully
// visible for displayTime seconds, then faded out over fadeDuration. Entries during a show
// are ignored; the next one after it shows the picture again. Hidden from the first frame.
class ShowImageOnTouch : public Component {
  REDLINE_COMPONENT(ShowImageOnTouch)
 public:
  static void Describe(TypeBuilder<ShowImageOnTouch>& t) {
    t.Field("imageToShow", &ShowImageOnTouch::imageToShow)
        .Field("displayTime", &ShowImageOnTouch::displayTime)
        .Field("fadeDuration", &ShowImageOnTouch::fadeDuration);
  }

  Ref<Image> imageToShow;
  float displayTime = 2.0f;
  float fadeDuration = 1.0f;
  bool isShowing = false;

  void OnFirstFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDisabled() override;

 private:
  Routine ShowImage();
};

}  // namespace redline
