/*
 * Opens an SDL playback device whose callback pulls sound from the voice mix. Submit runs on the
 * caller's thread and Callback on SDL's, so the mix is touched only under the mutex.
 */
#include "render/gl/SdlAudioOutput.h"

#include <SDL.h>

#include "core/Errors.h"
#include "core/LogSink.h"

namespace redline {

namespace {
unsigned OpenDevice(SDL_AudioSpec& want) {
  SDL_AudioSpec got;
  // The final 0 allows no format changes: SDL converts if the hardware differs, so the callback
  // can count on float stereo.
  return SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
}
}  // namespace

SdlAudioOutput::SdlAudioOutput(LogSink& log) {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw PlatformError(std::string("no audio: ") + SDL_GetError());
  device_ = OpenDevice(want);
  if (device_ == 0) {
    // Copied now because the dummy attempt may overwrite SDL's error text.
    const std::string why = SDL_GetError();
    if (SDL_AudioInit("dummy") == 0) device_ = OpenDevice(want);
    if (device_ == 0) {
      const std::string error = SDL_GetError();
      // The destructor does not run when a constructor throws, so the subsystem is released here.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw PlatformError("no audio device: " + why + "; dummy driver: " + error);
    }
    log.Info("no sound device (" + why + "); playing to the dummy driver");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  // SDL opens devices paused; the callback starts only from here, once the object is set up.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing comes first: it ends the callbacks before the mutex and mix are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Submit(std::vector<VoiceMix::Voice> voices) {
  std::lock_guard lock(mutex_);
  mix_.Submit(std::move(voices));
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  std::lock_guard lock(out->mutex_);
  // Converts bytes to frames of 8 bytes each, so 8192 bytes are 1024 frames.
  out->mix_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kChannels));
}

}  // namespace redline
