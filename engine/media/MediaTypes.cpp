/*
 * Registers VideoPlayer in the global type registry.
 */
#include "media/MediaTypes.h"

#include "core/TypeRegistry.h"
#include "media/VideoPlayer.h"

namespace redline {

void RegisterMediaTypes() { TypeRegistry::Global().Add<VideoPlayer>(); }

}  // namespace redline
