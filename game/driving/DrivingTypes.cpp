/*
 * Adds the driving component types to the global type registry, the same one the UI types go into.
 * It only makes the types known and creates no components.
 */
#include "driving/DrivingTypes.h"

#include "core/TypeRegistry.h"
#include "driving/CameraFollow.h"
#include "driving/CameraPositionSwitcher.h"
#include "driving/FollowBehindCamera.h"
#include "driving/CarMarker.h"
#include "driving/FloatFollowLook.h"
#include "driving/FloatingFollower.h"
#include "driving/LookAtYOnly.h"
#include "driving/PlayAudioByDistance.h"
#include "driving/IntroCamera.h"
#include "driving/MobileCharacterController.h"
#include "driving/PlaySoundAtHitPoint.h"
#include "driving/PlayerCameraFollow.h"
#include "driving/ResetRotation.h"
#include "driving/SavePlayerPosition.h"
#include "driving/SimpleButton.h"
#include "driving/SmartAutoDrive.h"
#include "driving/SteeringWheel.h"
#include "driving/TouchOnly.h"
#include "driving/TouchParticleSpawner.h"

namespace redline {

// A new driving component needs its include above and an Add line here. The chase car's types have
// their own function, RegisterChaseCarTypes, and are not covered by this call.
void RegisterDrivingTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<SmartAutoDrive>();
  r.Add<PlayerCameraFollow>();
  r.Add<CameraFollow>();
  r.Add<FollowBehindCamera>();
  r.Add<CameraPositionSwitcher>();
  r.Add<IntroCamera>();
  r.Add<SteeringWheel>();
  r.Add<TouchOnly>();
  r.Add<SimpleButton>();
  r.Add<TouchParticleSpawner>();
  r.Add<PlaySoundAtHitPoint>();
  r.Add<ResetRotation>();
  // Listed although it describes no fields, since a marker is useful only by being present on an
  // object.
  r.Add<CarMarker>();
  r.Add<MobileCharacterController>();
  r.Add<SavePlayerPosition>();
  r.Add<LookAtYOnly>();
  r.Add<FloatFollowLook>();
  r.Add<FloatingFollower>();
  r.Add<PlayAudioByDistance>();
}

}  // namespace redline
