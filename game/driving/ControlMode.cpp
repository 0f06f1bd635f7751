/*
 * Combines the car's setting with touch support, queried only when the setting is on.
 */
#include "driving/ControlMode.h"

#include "input/Input.h"

namespace redline {

bool ControlMode::UsesOnScreenButtons(bool useMobileControls) { return useMobileControls && Input::HasTouchScreen(); }

}  // namespace redline
