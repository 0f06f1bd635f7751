/*
 * Looks up the object's own source once on the first frame, then compares the distance to the
 * listener with playDistance every frame and touches the source only when its playing state has to
 * change.
 */
#include "driving/PlayAudioByDistance.h"

namespace redline {

void PlayAudioByDistance::OnFirstFrame() {
  audioSource_ = Ref<AudioSource>::FromRaw(Object().GetComponent<AudioSource>());
  if (AudioSource* source = audioSource_.Get()) source->loop = true;
}

void PlayAudioByDistance::OnFrame() {
  SceneObject* l = listener.Get();
  AudioSource* source = audioSource_.Get();
  if (!l || !source) return;
  const float distance = (l->GetTransform().Position() - GetTransform().Position()).Magnitude();
  if (distance <= playDistance) {
    if (!source->IsPlaying()) source->Play();
  } else if (source->IsPlaying()) {
    source->Pause();
  }
}

}  // namespace redline
