#include "props/ShowImageOnTouch.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "physics/Collider.h"
#include "props/GraphicFade.h"

namespace redline {

void ShowImageOnTouch::OnFirstFrame() {
  if (Image* image = imageToShow.Get()) GraphicFade::SetAlpha(*image, 0.0f);
}

void ShowImageOnTouch::OnTriggerEnter(Collider& other) {
  if (!isShowing && other.Object().CompareTag("Player")) StartRoutine(ShowImage());
}

void ShowImageOnTouch::OnDisabled() {
  // Deactivating the volume ends the show where it stands: hide the picture and let the next
  // entry show it again, instead of leaving it half faded and the volume deaf for good.
  if (!isShowing || Object().ActiveInHierarchy()) return;
  isShowing = false;
  if (Image* image = imageToShow.Get()) GraphicFade::SetAlpha(*image, 0.0f);
}

Routine ShowImageOnTouch::ShowImage() {
  isShowing = true;
  GraphicFade::SetAlpha(*imageToShow, 1.0f);
  co_await WaitSeconds{displayTime};
  float elapsed = 0.0f;
  while (elapsed < fadeDuration) {
    elapsed += Time::FrameTime();
    GraphicFade::SetAlpha(*imageToShow, 1.0f - MathUtil::Clamp01(elapsed / fadeDuration));
    co_await NextFrame{};
  }
  GraphicFade::SetAlpha(*imageToShow, 0.0f);
  isShowing = false;
}

}  // namespace redline
