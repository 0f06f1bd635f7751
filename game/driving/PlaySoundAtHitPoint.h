#pragma once

#include <memory>

#include "audio/AudioClip.h"
#include "core/Component.h"

namespace redline {

// A sound at the first contact point of every collision of this object, from minVolume for
// a touch up to maxVolume at velocityToMaxVolume of relative speed.
class PlaySoundAtHitPoint : public Component {
  REDLINE_COMPONENT(PlaySoundAtHitPoint)
 public:
  static void Describe(TypeBuilder<PlaySoundAtHitPoint>& t) {
    t.Field("collisionSound", &PlaySoundAtHitPoint::collisionSound)
        .Field("minVolume", &PlaySoundAtHitPoint::minVolume)
        .Field("maxVolume", &PlaySoundAtHitPoint::maxVolume)
        .Field("velocityToMaxVolume", &PlaySoundAtHitPoint::velocityToMaxVolume);
  }

  std::shared_ptr<AudioClip> collisionSound;
  float minVolume = 0.1f;
  float maxVolume = 1.0f;
  float velocityToMaxVolume = 10.0f;

  float VolumeFor(float relativeSpeed) const;

  void OnContactEnter(const Contact& contact) override;
};

}  // namespace redline
