#pragma once

#include "audio/AudioEvent.h"

namespace redline {

class AudioMixer;

// Where the mixer's voices go: the recording backend keeps what changed for tests; the SDL
// backend of the window build mixes the voices to the sound card.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnEvent(const AudioMixer& mixer, const AudioEvent& event) = 0;
};

}  // namespace redline
