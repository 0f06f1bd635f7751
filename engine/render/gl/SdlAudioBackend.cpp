#include "render/gl/SdlAudioBackend.h"

#include "audio/AudioMixer.h"

namespace redline {

// The mixer is mid-change while it reports; the voices are read whole at the next Sync.
void SdlAudioBackend::OnEvent(const AudioMixer&, const AudioEvent&) {}

void SdlAudioBackend::Sync(AudioMixer& mixer) {
  const double now = mixer.Now();
  std::vector<VoiceMix::Voice> voices;
  for (const auto& v : mixer.Voices()) {
    if (!v->AudibleAt(now)) continue;
    voices.push_back({v.get(), v->clip, mixer.HeardVolume(*v), v->pitch, v->loop, v->PlayheadAt(now)});
  }
  output_->Submit(std::move(voices));
}

}  // namespace redline
