#pragma once

namespace redline {

// Registers car football's scene types.
void RegisterFootballTypes();

}  // namespace redline
