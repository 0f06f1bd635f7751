/*
 * Drives playback by filling AudioVoice records and handing them to the device's AudioMixer. One
 * voice lives as long as the source and carries the main clip; a one-shot gets a fresh voice, kept
 * in oneShots_ so Stop can reach it. Play and PlayOneShot copy the settings at the start, and
 * OnAfterFrame repeats the copy for the main voice alone, so one-shots are not updated here once
 * started.
 */
#include "audio/AudioSource.h"

#include <algorithm>

#include "audio/AudioMixer.h"
#include "audio/TemporaryAudio.h"
#include "core/Objects.h"
#include "core/Transform.h"

namespace redline {

// Leaves clip, offset, since and state alone, so callers set those themselves. The voice refers to
// its source weakly and does not keep it alive.
void AudioSource::CopySettings(AudioVoice& v) const {
  v.volume = volume;
  v.pitch = pitch;
  v.loop = loop;
  v.spatialBlend = spatialBlend;
  v.minDistance = minDistance;
  v.maxDistance = maxDistance;
  v.rolloff = rolloff;
  v.source = const_cast<AudioSource*>(this)->weak_from_this();
  v.position = GetTransform().Position();
}

// A paused voice resumes only if clip is still the same; otherwise it goes back to 0 and starts
// over, even when it was playing.
void AudioSource::Play() {
  AudioMixer& mixer = AudioMixer::Of(GetDevice());
  if (voice_->state == AudioVoice::State::Paused && voice_->clip == clip) {
    CopySettings(*voice_);
    mixer.Play(voice_);
    return;
  }
  if (voice_->state != AudioVoice::State::Stopped) mixer.Stop(voice_);
  voice_->clip = clip;
  voice_->offset = 0.0;
  voice_->state = AudioVoice::State::Stopped;
  CopySettings(*voice_);
  mixer.Play(voice_);
}

void AudioSource::Pause() { AudioMixer::Of(GetDevice()).Pause(voice_); }

void AudioSource::Stop() {
  AudioMixer& mixer = AudioMixer::Of(GetDevice());
  mixer.Stop(voice_);
  for (auto& v : oneShots_) mixer.Stop(v);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const { return voice_->AudibleAt(AudioMixer::Of(GetDevice()).Now()); }

bool AudioSource::IsPaused() const { return voice_->state == AudioVoice::State::Paused; }

float AudioSource::Time() const { return static_cast<float>(voice_->PlayheadAt(AudioMixer::Of(GetDevice()).Now())); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  AudioMixer& mixer = AudioMixer::Of(GetDevice());
  const double now = mixer.Now();
  // Finished one-shots are dropped here, so the list does not grow with every shot.
  std::erase_if(oneShots_, [&](const std::shared_ptr<AudioVoice>& v) { return !v->AudibleAt(now); });
  auto v = std::make_shared<AudioVoice>();
  CopySettings(*v);
  v->clip = oneShot;
  v->loop = false;
  v->oneShot = true;
  v->volume = volume * volumeScale;
  oneShots_.push_back(v);
  mixer.Play(v, AudioEvent::Kind::OneShot);
}

int AudioSource::OneShotsPlaying() const {
  const double now = AudioMixer::Of(GetDevice()).Now();
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [&](const std::shared_ptr<AudioVoice>& v) { return v->AudibleAt(now); }));
}

AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& point, float volume) {
  if (!clip) return nullptr;
  SceneObject& carrier = Objects::Create("One shot audio");
  carrier.GetTransform().SetPosition(point);
  AudioSource& s = carrier.AddComponent<AudioSource>();
  s.clip = clip;
  s.volume = volume;
  s.spatialBlend = 1.0f;
  carrier.AddComponent<TemporaryAudio>();
  // Must happen before the next frame, when TemporaryAudio would destroy a carrier that is not
  // playing.
  s.Play();
  return &s;
}

void AudioSource::OnEnabled() {
  if (playOnCreation) Play();
}

void AudioSource::OnAfterFrame() {
  // Settings changed during the frame (an engine's pitch following its revs) reach the voice;
  // the playhead is re-anchored so a new pitch applies from now on, not retroactively.
  if (voice_->state == AudioVoice::State::Stopped) return;
  const double now = AudioMixer::Of(GetDevice()).Now();
  const bool playing = voice_->state == AudioVoice::State::Playing;
  // Read before the copy, while the voice has its old pitch: 2 s at pitch 1 gives 2, but after a
  // change to pitch 2 it would give 4.
  const double head = voice_->PlayheadAt(now);
  const auto keepClip = voice_->clip;
  CopySettings(*voice_);
  voice_->clip = keepClip;
  if (playing) {
    voice_->offset = head;
    voice_->since = now;
  }
}

void AudioSource::Silence() {
  // Outside a world GetDevice falls back to the current device, which throws when none is running.
  if (!Object().GetWorld()) return;
  Stop();
}

void AudioSource::OnDisabled() { Silence(); }

void AudioSource::OnDestroyed() { Silence(); }

}  // namespace redline
