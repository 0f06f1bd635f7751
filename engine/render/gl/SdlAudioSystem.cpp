/*
 * Gives the device's mixer a backend that shares this object's output; Send then syncs that
 * backend with the mixer, doing nothing if another kind is installed.
 */
#include "render/gl/SdlAudioSystem.h"

#include "audio/AudioMixer.h"
#include "core/Device.h"
#include "render/gl/SdlAudioBackend.h"

namespace redline {

SdlAudioSystem::SdlAudioSystem(Device& device) : output_(std::make_shared<SdlAudioOutput>(device.Logs())) {
  AudioMixer::Of(device).SetBackend(std::make_unique<SdlAudioBackend>(output_));
}

void SdlAudioSystem::Send(Device& device) {
  AudioMixer& mixer = AudioMixer::Of(device);
  if (auto* backend = dynamic_cast<SdlAudioBackend*>(&mixer.Backend())) backend->Sync(mixer);
}

}  // namespace redline
