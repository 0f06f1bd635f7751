/*
 * Looks up its ScreenRect once, then moves it a step towards the target each frame.
 */
#include "menus/MoveUIImage.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/math/MathUtil.h"

namespace redline {

void MoveUIImage::OnFirstFrame() { rectTransform = Ref<ScreenRect>::FromRaw(Object().GetComponent<ScreenRect>()); }

void MoveUIImage::OnFrame() {
  ScreenRect& rect = *rectTransform;
  // At 300 units a second, a 0.02 second frame moves it 6 units at most.
  rect.SetLocalPosition(MathUtil::MoveTowards(rect.LocalPosition(), targetPosition, moveSpeed * Time::FrameTime()));
}

}  // namespace redline
