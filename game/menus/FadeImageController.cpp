/*
 * Starts one routine that runs the whole show in order: wait, fade in, hold, fade out, deactivate.
 * Both fades come from FadeImage and advance one step per frame.
 */
#include "menus/FadeImageController.h"

#include "core/SceneObject.h"
#include "menus/MenuFade.h"

namespace redline {

void FadeImageController::OnFirstFrame() {
  Image* image = imageToFade.Get();
  if (!image) return;
  // Alpha drops to 0 before the object is activated, so the image does not show at its scene alpha
  // during the delay.
  MenuFade::SetAlpha(*image, 0.0f);
  image->Object().SetActive(true);
  StartRoutine(FadeSequence());
}

Routine FadeImageController::FadeSequence() {
  co_await WaitSeconds{delay};
  for (MenuFade::Fade in = FadeImage(0.0f, 1.0f); in.Next();) co_await NextFrame{};
  co_await WaitSeconds{showTime};
  for (MenuFade::Fade out = FadeImage(1.0f, 0.0f); out.Next();) co_await NextFrame{};
  imageToFade->Object().SetActive(false);
}

MenuFade::Fade FadeImageController::FadeImage(float startAlpha, float endAlpha) {
  return MenuFade::Fade(MenuFade::GraphicAlpha(*imageToFade), startAlpha, endAlpha, fadeDuration,
                        MenuFade::Order::AdvanceThenWrite);
}

}  // namespace redline
