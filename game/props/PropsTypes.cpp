#include "props/PropsTypes.h"

#include "core/TypeRegistry.h"
#include "props/SceneChangeTrigger.h"
#include "props/TeleportReceiver.h"
#include "props/TeleportTrigger.h"

namespace redline {

void RegisterPropsTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<SceneChangeTrigger>();
  r.Add<TeleportReceiver>();
  r.Add<TeleportTrigger>();
}

}  // namespace redline
