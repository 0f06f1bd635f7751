#pragma once

#include <memory>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioRolloff.h"
#include "audio/AudioVoice.h"
#include "core/Component.h"
#include "core/math/Vector3.h"

namespace redline {

// Plays clips from its object's position. Defaults: no loop, flat 2D (spatial blend 0), full
// volume. Play starts from the beginning, except after Pause, where it resumes. Playback runs
// on real time. One-shots overlap the main clip and each other and are not counted by
// IsPlaying. Disabling or destroying the source silences it.
class AudioSource : public Component {
  REDLINE_COMPONENT(AudioSource)
 public:
  static void Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnCreation", &AudioSource::playOnCreation)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloff", &AudioSource::rolloff)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("Stop", &AudioSource::Stop);
  }

  void Play();
  void Pause();
  void Stop();
  // The main clip is playing: false when paused, stopped, or past the end of a clip that
  // does not loop.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Seconds into the main clip.
  float Time() const;
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  int OneShotsPlaying() const;

  // Plays the clip once at a world point from a temporary positioned source, which goes away
  // when the clip ends. Returns that source (none without a clip).
  static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& point, float volume = 1.0f);

  void OnEnabled() override;
  void OnAfterFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnCreation = false;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;

 private:
  void CopySettings(AudioVoice& voice) const;
  void Silence();

  std::shared_ptr<AudioVoice> voice_ = std::make_shared<AudioVoice>();
  std::vector<std::shared_ptr<AudioVoice>> oneShots_;
};

}  // namespace redline
