#pragma once

#include <string>

#include "core/math/Vector3.h"

namespace redline {

// A change to what plays, as the recording backend keeps it for tests.
struct AudioEvent {
  enum class Kind { Play, Resume, Pause, Stop, OneShot };

  Kind kind = Kind::Play;
  std::string clip;       // the clip's name
  float volume = 1.0f;    // the voice's own volume, before the master volume and distance
  float pitch = 1.0f;
  float spatialBlend = 0.0f;
  Vector3 position;
  double realTime = 0.0;  // when it happened, in the device's real time
};

}  // namespace redline
