#pragma once

namespace redline::testing {

// Registers every library's scene types, once.
void RegisterAllTypes();

}  // namespace redline::testing
