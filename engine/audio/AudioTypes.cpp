/*
 * Registers the source, listener and temporary audio components with the global registry, where
 * types are found by name.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/TemporaryAudio.h"
#include "core/TypeRegistry.h"

namespace redline {

void RegisterAudioTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<AudioSource>();
  r.Add<AudioListener>();
  r.Add<TemporaryAudio>();
}

}  // namespace redline
