/*
 * Adds the chase car's controller component to the global type registry.
 */
#include "driving/ChaseCarTypes.h"

#include "core/TypeRegistry.h"
#include "driving/MultiplayerCarController_GameMode.h"

namespace redline {

void RegisterChaseCarTypes() { TypeRegistry::Global().Add<MultiplayerCarController_GameMode>(); }

}  // namespace redline
