#include "AllTypes.h"

#include <mutex>

#include "core/TypeRegistry.h"

namespace redline {

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterCoreTypes(); });
}

}  // namespace redline
