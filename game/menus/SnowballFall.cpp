/*
 * Lowers its anchored position every frame until it drops below kBottom. Setup must supply the
 * speed, which is otherwise 0 and leaves the flake hanging.
 */
#include "menus/SnowballFall.h"

#include "core/Objects.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace redline {

void SnowballFall::OnFirstFrame() { rt = Ref<ScreenRect>::FromRaw(Object().GetComponent<ScreenRect>()); }

void SnowballFall::OnFrame() {
  ScreenRect& rect = *rt;
  Vector2 p = rect.AnchoredPosition();
  p.y -= fallSpeed * Time::FrameTime();
  rect.SetAnchoredPosition(p);
  if (p.y < kBottom) Objects::Destroy(Object());
}

}  // namespace redline
