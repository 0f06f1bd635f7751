/*
 * Changes a graphic's alpha, at once or frame by frame in a routine.
 */
#include "props/GraphicFade.h"

#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline::GraphicFade {

void SetAlpha(Graphic& graphic, float alpha) {
  Color c = graphic.GetColor();
  c.a = alpha;
  graphic.SetColor(c);
}

Routine Run(Ref<Graphic> graphic, float from, float to, float duration) {
  for (float elapsed = 0.0f; elapsed < duration; elapsed += Time::FrameTime()) {
    SetAlpha(*graphic, from + MathUtil::Clamp01(elapsed / duration) * (to - from));
    co_await NextFrame{};
  }
  // The loop ends without a step at full duration, so this line lands exactly on `to`.
  SetAlpha(*graphic, to);
}

}  // namespace redline::GraphicFade
