#pragma once

#include "core/DeviceSystem.h"

namespace redline {

class VideoPlayer;

// What decodes and shows videos on a device with a window. A device without one keeps the
// players' state only: preparing then ends at the player's next frame with an unknown length.
// A backend answers Prepare later, from its own frame step, with VideoPlayer::FinishPrepare
// or FailPrepare, and draws the playing frames into each player's render target.
class VideoBackend : public DeviceSystem {
 public:
  virtual void Prepare(VideoPlayer& player) = 0;
  // The player stopped or went away: let go of what Prepare opened for it.
  virtual void Release(VideoPlayer& player) = 0;
};

}  // namespace redline
