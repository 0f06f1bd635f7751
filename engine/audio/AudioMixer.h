#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioVoice.h"

namespace redline {

class Device;
class RecordingAudioBackend;

// One device's audio: the master volume, the voices that play and the backend they go to.
// A device slot, reached through Of(device) or Current(). The headless backend records.
class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();

  static AudioMixer& Of(Device& device);
  static AudioMixer& Current();

  // 0 (silent) to 1 (full); values outside are clamped.
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  // Seconds of the device's real time: the clock every playhead runs on.
  double Now() const;

  // Starts the voice from its offset (adding it when new), or resumes it when paused.
  void Play(const std::shared_ptr<AudioVoice>& voice, AudioEvent::Kind kind = AudioEvent::Kind::Play);
  void Pause(const std::shared_ptr<AudioVoice>& voice);
  // Back to the start; removed from what plays.
  void Stop(const std::shared_ptr<AudioVoice>& voice);
  // Voices heard now, in the order they started; ended and stopped ones are let go first.
  const std::vector<std::shared_ptr<AudioVoice>>& Voices();

  // The level a voice is heard at: master volume x voice volume x distance fade, blended by
  // the voice's spatial blend. With no listener, positioned sounds are heard at full level.
  float HeardVolume(const AudioVoice& voice) const;
  static float DistanceGain(const AudioVoice& voice, float distance);
  std::optional<Vector3> ListenerPosition() const;

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The recording backend when that is the one in use (headless and tests), else null.
  RecordingAudioBackend* Recording();

 private:
  void Emit(const AudioVoice& voice, AudioEvent::Kind kind);
  void Prune();
  void RefreshPosition(AudioVoice& voice) const;

  Device* device_ = nullptr;
  float masterVolume_ = 1.0f;
  std::vector<std::shared_ptr<AudioVoice>> voices_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace redline
