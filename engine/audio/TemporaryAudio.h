#pragma once

#include "core/Component.h"

namespace redline {

// Destroys its object once the object's audio source has stopped: the carrier of a clip
// played at a point.
class TemporaryAudio : public Component {
  REDLINE_COMPONENT(TemporaryAudio)
 public:
  void OnFrame() override;
};

}  // namespace redline
