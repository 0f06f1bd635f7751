#include "render/gl/SdlAudioBackend.h"

#include "audio/AudioMixer.h"

namespace redline {

// The mixer is mid-change while it reports; the voices are read whole at the next Sync.
void SdlAudioBackend::OnEvent(const AudioMixer&, const AudioEvent&) {}

void SdlAudioBackend::Sync(AudioMixer& mixer) {
  output_->Submit(VoiceMix::Heard(mixer));
}

}  // namespace redline
