#pragma once

namespace redline {

// Registers the powers car's scene types.
void RegisterPowersCarTypes();

}  // namespace redline
