#pragma once

namespace redline {

// Registers the chase car's scene types.
void RegisterChaseCarTypes();

}  // namespace redline
