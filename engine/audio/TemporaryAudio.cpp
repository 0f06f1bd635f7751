/*
 * Checks each frame and destroys the object when its source is missing or neither playing nor
 * paused.
 */
#include "audio/TemporaryAudio.h"

#include "audio/AudioSource.h"
#include "core/Objects.h"

namespace redline {

void TemporaryAudio::OnFrame() {
  const AudioSource* s = GetComponent<AudioSource>();
  if (!s || (!s->IsPlaying() && !s->IsPaused())) Objects::Destroy(Object());
}

}  // namespace redline
