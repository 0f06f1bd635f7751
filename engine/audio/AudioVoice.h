#pragma once

#include <memory>

#include "audio/AudioClip.h"
#include "audio/AudioRolloff.h"
#include "core/math/Vector3.h"

namespace redline {

class Component;

// One sound being heard: a clip at a playhead with the settings of the source that started
// it. The playhead runs on the device's real time, so a time scale of 0 does not stop it.
struct AudioVoice {
  enum class State { Playing, Paused, Stopped };

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  float spatialBlend = 0.0f;  // 0: flat 2D; 1: fully positioned
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  std::weak_ptr<Component> source;  // where it is heard from; none once the source is gone
  Vector3 position;                 // the source's last known position

  State state = State::Stopped;
  double offset = 0.0;  // seconds into the clip when it last started or resumed
  double since = 0.0;   // real time of that start or resume

  // Seconds into the clip at real time `now` (looping wraps; a finished voice stays at its end).
  double PlayheadAt(double now) const;
  // A non-looping voice past the end of its clip.
  bool EndedAt(double now) const;
  bool AudibleAt(double now) const { return state == State::Playing && !EndedAt(now); }
};

}  // namespace redline
