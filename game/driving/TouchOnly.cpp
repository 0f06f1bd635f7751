/*
 * Deactivates its object at creation when the device reports no touch screen.
 */
#include "driving/TouchOnly.h"

#include "core/SceneObject.h"
#include "input/Input.h"

namespace redline {

void TouchOnly::OnCreated() {
  if (!Input::HasTouchScreen()) Object().SetActive(false);
}

}  // namespace redline
