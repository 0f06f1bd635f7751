/*
 * Answers a new contact with a one-shot clip at its first contact point, at a volume that grows
 * linearly with the relative speed.
 */
#include "driving/PlaySoundAtHitPoint.h"

#include "audio/AudioSource.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/math/MathUtil.h"
#include "core/text/CompositeFormat.h"
#include "physics/Contact.h"

namespace redline {

float PlaySoundAtHitPoint::VolumeFor(float relativeSpeed) const {
  // With the defaults a speed of 5 gives 0.1 + 0.9 * 0.5 = 0.55; from 10 upwards the clamp holds
  // the result at maxVolume.
  return minVolume + (maxVolume - minVolume) * MathUtil::Clamp01(relativeSpeed / velocityToMaxVolume);
}

void PlaySoundAtHitPoint::OnContactEnter(const Contact& contact) {
  if (!collisionSound || contact.contacts.empty()) return;
  const Vector3 point = contact.contacts.front().point;
  Log::Info(Format(GetDevice().CurrentCulture(), "Playing sound at contact point: ({0:F2}, {1:F2}, {2:F2})", point.x,
                   point.y, point.z));
  AudioSource::PlayClipAtPoint(collisionSound, point, VolumeFor(contact.relativeVelocity.Magnitude()));
}

}  // namespace redline
