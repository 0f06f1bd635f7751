/*
 * Steps an alpha between two values by accumulated frame time and hands each value to a writer
 * callback. The caller loops on Next, waiting one frame after each true result.
 */
#include "menus/MenuFade.h"

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"
#include "ui/Graphic.h"
#include "ui/PanelGroup.h"

namespace redline::MenuFade {

Fade::Fade(AlphaWriter write, float from, float to, float duration, Order order)
    : write_(std::move(write)), from_(from), to_(to), duration_(duration), order_(order) {}

bool Fade::Next() {
  const bool first = std::exchange(first_, false);
  if (order_ == Order::WriteThenAdvance && !first) elapsed_ += Time::FrameTime();
  // Tested before the division below, so a duration of 0 never becomes a divisor.
  if (elapsed_ >= duration_) {
    write_(to_);
    return false;
  }
  // The sum may pass duration_ here, after the end test; the clamp then writes `to` and the next
  // call ends the fade.
  if (order_ == Order::AdvanceThenWrite) elapsed_ += Time::FrameTime();
  write_(from_ + (to_ - from_) * MathUtil::Clamp01(elapsed_ / duration_));
  return true;
}

void SetAlpha(Graphic& graphic, float alpha) {
  Color c = graphic.GetColor();
  c.a = alpha;
  graphic.SetColor(c);
}

AlphaWriter GraphicAlpha(Graphic& graphic) {
  return [target = Ref<Graphic>::FromRaw(&graphic)](float alpha) { SetAlpha(*target, alpha); };
}

AlphaWriter GroupAlpha(PanelGroup& group) {
  return [target = Ref<PanelGroup>::FromRaw(&group)](float alpha) { target->SetAlpha(alpha); };
}

}  // namespace redline::MenuFade
