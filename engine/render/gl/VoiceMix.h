#pragma once

#include <map>
#include <memory>
#include <vector>

#include "audio/AudioClip.h"

namespace redline {

class AudioMixer;

// Mixes the voices the game hears into interleaved float output frames. The game thread
// hands over what plays once a frame (Submit); the audio thread mixes in between, carrying
// each voice's playhead on by itself so frames that arrive a little late or early do not
// make it jump. A voice moves to the game's playhead only when the two drift apart by more
// than kResyncSeconds (a seek, a resume elsewhere). A clip still being decoded plays as far as
// it is decoded and then waits, silent, for more. Not thread-safe: the owner locks.
class VoiceMix {
 public:
  static constexpr double kResyncSeconds = 0.1;

  struct Voice {
    const void* id = nullptr;  // the same sound from frame to frame
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;  // everything but the pitch: master x volume x distance
    float pitch = 1.0f;
    bool loop = false;
    double playhead = 0.0;  // seconds into the clip when submitted
  };

  VoiceMix(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {}

  // What the mixer's voices sound like now: clip, heard volume, pitch, loop and playhead.
  static std::vector<Voice> Heard(AudioMixer& mixer);

  // What plays from now on; voices left out stop.
  void Submit(std::vector<Voice> voices);
  // Adds every voice into `frames` output frames (zeroed first), clamped to [-1, 1].
  void Mix(float* out, int frames);
  std::size_t VoiceCount() const { return voices_.size(); }

 private:
  struct Playing {
    Voice voice;
    double cursor;  // seconds into the clip
  };
  int sampleRate_;
  int channels_;
  std::map<const void*, Playing> voices_;
};

}  // namespace redline
