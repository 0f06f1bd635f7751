#include "render/gl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include "core/Errors.h"
#include "core/LogSink.h"

namespace redline {

namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr when it finds no card, before SDL falls back to the
// dummy driver; our one line says the same. SDL loads libasound itself, so its error printer
// is swapped here, in the copy SDL will get, and the library stays loaded for the process.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Silent);
}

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
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw PlatformError(std::string("no audio: ") + SDL_GetError());
  device_ = OpenDevice(want);
  if (device_ == 0) {
    const std::string why = SDL_GetError();
    if (SDL_AudioInit("dummy") == 0) device_ = OpenDevice(want);
    if (device_ == 0) {
      const std::string error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw PlatformError("no audio device: " + why + "; dummy driver: " + error);
    }
    log.Info("no sound device (" + why + "); playing to the dummy driver");
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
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
