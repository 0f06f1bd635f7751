/*
 * Shows the first picture at the start, then adds up frame time and launches a switch routine when
 * the interval is reached. The routine changes the picture between its two fades.
 */
#include "menus/ImageSwitcherWithFade.h"

#include "core/Time.h"
#include "menus/MenuFade.h"

namespace redline {

void ImageSwitcherWithFade::OnFirstFrame() {
  if (!sprites.empty() && targetImage) Show(0);
}

void ImageSwitcherWithFade::OnFrame() {
  if (sprites.empty() || !targetImage) return;
  timer += Time::FrameTime();
  if (timer >= switchInterval) {
    // Starting again from 0 drops any overshoot: with an interval of 3, a timer at 3.02 does not
    // carry 0.02 over.
    timer = 0.0f;
    StartRoutine(SwitchImageWithFade());
  }
}

Routine ImageSwitcherWithFade::SwitchImageWithFade() {
  for (MenuFade::Fade out = FadeImage(1.0f, 0.0f); out.Next();) co_await NextFrame{};
  // The remainder wraps the index: with 4 pictures, 3 becomes (3 + 1) % 4 = 0.
  currentIndex = (currentIndex + 1) % static_cast<int>(sprites.size());
  Show(currentIndex);
  for (MenuFade::Fade in = FadeImage(0.0f, 1.0f); in.Next();) co_await NextFrame{};
}

MenuFade::Fade ImageSwitcherWithFade::FadeImage(float from, float to) {
  return MenuFade::Fade(MenuFade::GraphicAlpha(*targetImage), from, to, fadeDuration, MenuFade::Order::AdvanceThenWrite);
}

void ImageSwitcherWithFade::Show(int index) {
  targetImage->SetSprite(nullptr);
  targetImage->picture = sprites[static_cast<std::size_t>(index)];
}

}  // namespace redline
