#include "harness/RegisterAll.h"

#include <mutex>

#include "core/TypeRegistry.h"

namespace redline::testing {

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterCoreTypes(); });
}

}  // namespace redline::testing
