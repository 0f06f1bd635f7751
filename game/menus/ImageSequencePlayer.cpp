/*
 * Runs the slide show as a single routine. OnFirstFrame settles the image and starts PlaySequence,
 * which picks the picture and its two times by one shared index and fades through FadeImage.
 */
#include "menus/ImageSequencePlayer.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "menus/MenuFade.h"

namespace redline {

namespace {
// The entry at `index`, or the last one for an index past the end.
float TimeAt(const std::vector<float>& times, int index) {
  // With 3 times, index 5 gives min(5, 2) = 2. An empty list would make size() - 1 wrap to a huge
  // value, which is why PlaySequence ends early on one.
  return times[std::min(static_cast<std::size_t>(index), times.size() - 1)];
}
}  // namespace

void ImageSequencePlayer::OnFirstFrame() {
  if (!targetImage) targetImage = Ref<Image>::FromRaw(Object().GetComponent<Image>());
  if (!sprites.empty()) StartRoutine(PlaySequence());
}

Routine ImageSequencePlayer::PlaySequence() {
  if (displayTimes.empty() || fadeTimes.empty()) co_return;
  while (true) {
    const float fade = TimeAt(fadeTimes, index);
    const float display = TimeAt(displayTimes, index);
    targetImage->SetSprite(nullptr);
    targetImage->picture = sprites[static_cast<std::size_t>(index)];
    for (MenuFade::Fade in = FadeImage(0.0f, 1.0f, fade); in.Next();) co_await NextFrame{};
    co_await WaitSeconds{display};
    for (MenuFade::Fade out = FadeImage(1.0f, 0.0f, fade); out.Next();) co_await NextFrame{};
    ++index;
    // With 3 pictures, index 2 has just become 3 and falls through: looping sets it back to 0,
    // otherwise the routine ends.
    if (index < static_cast<int>(sprites.size())) continue;
    if (!loop) co_return;
    index = 0;
  }
}

MenuFade::Fade ImageSequencePlayer::FadeImage(float startAlpha, float endAlpha, float time) {
  return MenuFade::Fade(MenuFade::GraphicAlpha(*targetImage), startAlpha, endAlpha, time,
                        MenuFade::Order::AdvanceThenWrite);
}

}  // namespace redline
