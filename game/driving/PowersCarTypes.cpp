/*
 * Adds one component type, the powers car's controller, to the global type registry.
 */
#include "driving/PowersCarTypes.h"

#include "core/TypeRegistry.h"
#include "driving/MultiplayerCarControllerWithPowers.h"

namespace redline {

void RegisterPowersCarTypes() { TypeRegistry::Global().Add<MultiplayerCarControllerWithPowers>(); }

}  // namespace redline
