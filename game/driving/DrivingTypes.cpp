#include "driving/DrivingTypes.h"

#include "core/TypeRegistry.h"
#include "driving/CameraFollow.h"
#include "driving/CameraPositionSwitcher.h"
#include "driving/FollowBehindCamera.h"
#include "driving/PlayerCameraFollow.h"
#include "driving/SmartAutoDrive.h"

namespace redline {

void RegisterDrivingTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<SmartAutoDrive>();
  r.Add<PlayerCameraFollow>();
  r.Add<CameraFollow>();
  r.Add<FollowBehindCamera>();
  r.Add<CameraPositionSwitcher>();
}

}  // namespace redline
