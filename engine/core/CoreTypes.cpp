#include "core/TypeRegistry.h"

namespace redline {

// The core defines no scene components of its own yet; the other libraries register theirs.
void RegisterCoreTypes() {}

}  // namespace redline
