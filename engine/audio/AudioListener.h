#pragma once

#include "core/Component.h"

namespace redline {

// Where the device hears from: positioned sounds fade with the distance to the first enabled
// listener on an active object (usually the main camera's).
class AudioListener : public Component {
  REDLINE_COMPONENT(AudioListener)
};

}  // namespace redline
