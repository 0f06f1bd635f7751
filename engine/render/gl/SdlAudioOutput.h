#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "render/gl/VoiceMix.h"

namespace redline {

class LogSink;

// An SDL audio device (48 kHz float stereo) that plays a voice mix from SDL's audio thread.
// When no device opens it tries SDL's dummy driver and says so in one info line, so the game
// runs (silently) on machines without sound. Throws PlatformError when even that fails.
class SdlAudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  explicit SdlAudioOutput(LogSink& log);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Submit(std::vector<VoiceMix::Voice> voices);
  const std::string& Driver() const { return driver_; }

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);

  std::mutex mutex_;
  VoiceMix mix_{kSampleRate, kChannels};
  unsigned device_ = 0;
  std::string driver_;
};

}  // namespace redline
