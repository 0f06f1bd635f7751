#pragma once

namespace redline {

// Registers the battle arena's scene types.
void RegisterArenaTypes();

}  // namespace redline
