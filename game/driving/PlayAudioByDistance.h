#pragma once

#include "audio/AudioSource.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// A looping sound on this object's source that plays while listener is within playDistance
// and pauses beyond it.
class PlayAudioByDistance : public Component {
  REDLINE_COMPONENT(PlayAudioByDistance)
 public:
  static void Describe(TypeBuilder<PlayAudioByDistance>& t) {
    t.Field("listener", &PlayAudioByDistance::listener)
        .Field("playDistance", &PlayAudioByDistance::playDistance)
        .Requires<AudioSource>();
  }

  Ref<SceneObject> listener;
  float playDistance = 10.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<AudioSource> audioSource_;
};

}  // namespace redline
