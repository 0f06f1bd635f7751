/*
 * Keeps the list of one device's voices and tells the backend about each change to them. Play,
 * Pause and Stop first update the voice's state and its place in the list, then emit an event
 * describing it. Playheads rest on the device's real time: a voice holds an offset and the moment
 * it last started, so nothing needs advancing each frame. Finished voices are dropped when Play or
 * Voices next runs.
 */
#include "audio/AudioMixer.h"

#include <algorithm>

#include "audio/AudioListener.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Device.h"
#include "core/Transform.h"

namespace redline {

AudioMixer::AudioMixer() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Of(Device& device) {
  // The device is set on each access because the slot's mixer is built without one; until then Now
  // gives 0 and there is no listener.
  AudioMixer& m = device.Slot<AudioMixer>();
  m.device_ = &device;
  return m;
}

AudioMixer& AudioMixer::Current() { return Of(Device::Current()); }

void AudioMixer::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // Clamp lets NaN through, since its comparisons are false; NaN is the one value unequal to
  // itself.
  if (!(masterVolume_ == masterVolume_)) masterVolume_ = 0.0f;  // NaN
}

double AudioMixer::Now() const { return device_ ? device_->Clock().realTime : 0.0; }

void AudioMixer::Play(const std::shared_ptr<AudioVoice>& voice, AudioEvent::Kind kind) {
  if (!voice || !voice->clip) return;
  Prune();
  // Read before the state is overwritten, as it decides whether Resume replaces the caller's kind.
  const bool resuming = voice->state == AudioVoice::State::Paused;
  voice->state = AudioVoice::State::Playing;
  voice->since = Now();
  RefreshPosition(*voice);
  // A resumed or replayed voice may still be listed, and must not be there twice.
  if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
  Emit(*voice, resuming ? AudioEvent::Kind::Resume : kind);
}

void AudioMixer::Pause(const std::shared_ptr<AudioVoice>& voice) {
  if (!voice || !voice->AudibleAt(Now())) return;
  // Saves the position reached, because the next Play sets a new start time and counts on from
  // this offset.
  voice->offset = voice->PlayheadAt(Now());
  voice->state = AudioVoice::State::Paused;
  Emit(*voice, AudioEvent::Kind::Pause);
}

void AudioMixer::Stop(const std::shared_ptr<AudioVoice>& voice) {
  if (!voice) return;
  // Taken before the reset, so stopping a voice that has already ended or stopped emits nothing.
  const bool wasOn = voice->state == AudioVoice::State::Paused || voice->AudibleAt(Now());
  voice->state = AudioVoice::State::Stopped;
  voice->offset = 0.0;
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
  if (wasOn) Emit(*voice, AudioEvent::Kind::Stop);
}

const std::vector<std::shared_ptr<AudioVoice>>& AudioMixer::Voices() {
  Prune();
  for (auto& v : voices_) RefreshPosition(*v);
  return voices_;
}

void AudioMixer::Prune() {
  const double now = Now();
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const std::shared_ptr<AudioVoice>& v) {
                                 return v->state == AudioVoice::State::Stopped || v->EndedAt(now);
                               }),
                voices_.end());
}

void AudioMixer::RefreshPosition(AudioVoice& voice) const {
  // When the source is gone the voice keeps its last known position.
  if (auto s = voice.source.lock()) voice.position = s->GetTransform().Position();
}

// With distances 2 to 10 and a listener at 4, linear gives 1 - 2/8 = 0.75 and the other rolloff
// 2/4 = 0.5. Past 10, linear is silent while the other stays at 0.2. The small floor on the
// minimum prevents division by zero.
float AudioMixer::DistanceGain(const AudioVoice& v, float distance) {
  const float minD = std::max(v.minDistance, 1e-4f);
  const float maxD = std::max(v.maxDistance, minD);
  const float d = std::clamp(distance, minD, maxD);
  if (v.rolloff == AudioRolloff::Linear) return maxD > minD ? 1.0f - (d - minD) / (maxD - minD) : 1.0f;
  return minD / d;
}

std::optional<Vector3> AudioMixer::ListenerPosition() const {
  if (!device_) return std::nullopt;
  for (AudioListener* l : device_->GetWorld().FindComponents<AudioListener>())
    if (l->Enabled()) return l->GetTransform().Position();
  return std::nullopt;
}

float AudioMixer::HeardVolume(const AudioVoice& voice) const {
  float gain = 1.0f;
  if (voice.spatialBlend > 0.0f) {
    if (auto listener = ListenerPosition()) {
      Vector3 at = voice.position;
      if (auto s = voice.source.lock()) at = s->GetTransform().Position();
      const float spatial = DistanceGain(voice, Vector3::Distance(at, *listener));
      const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
      // A blend of 0.5 with a fade of 0.5 gives 0.5 + 0.25 = 0.75.
      gain = (1.0f - blend) + blend * spatial;
    }
  }
  return masterVolume_ * std::max(0.0f, voice.volume) * gain;
}

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null brings back a fresh recording backend, so Emit can use the pointer unchecked.
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* AudioMixer::Recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioMixer::Emit(const AudioVoice& voice, AudioEvent::Kind kind) {
  AudioEvent e;
  e.kind = kind;
  e.clip = voice.clip ? voice.clip->Name() : std::string();
  e.volume = voice.volume;
  e.pitch = voice.pitch;
  e.spatialBlend = voice.spatialBlend;
  e.position = voice.position;
  e.realTime = Now();
  backend_->OnEvent(*this, e);
}

}  // namespace redline
