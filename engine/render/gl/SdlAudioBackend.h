#pragma once

#include <memory>

#include "audio/AudioBackend.h"
#include "render/gl/SdlAudioOutput.h"

namespace redline {

class AudioMixer;

// The mixer's backend in the window build: what the mixer plays goes to an SDL audio output.
// Sync hands the output the voices heard now (clip, heard volume, pitch, loop, playhead);
// SdlAudioSystem runs it once a frame after the game's code, so sounds started, moved or
// stopped in a frame are heard from that frame on.
class SdlAudioBackend : public AudioBackend {
 public:
  explicit SdlAudioBackend(std::shared_ptr<SdlAudioOutput> output) : output_(std::move(output)) {}

  void OnEvent(const AudioMixer& mixer, const AudioEvent& event) override;
  void Sync(AudioMixer& mixer);

  SdlAudioOutput& Output() { return *output_; }

 private:
  std::shared_ptr<SdlAudioOutput> output_;
};

}  // namespace redline
