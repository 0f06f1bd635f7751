/*
 * Forwards to the program's own registration function of the same name.
 */
#include "harness/RegisterAll.h"

#include "AllTypes.h"

namespace redline::testing {

void RegisterAllTypes() { redline::RegisterAllTypes(); }

}  // namespace redline::testing
