#pragma once

namespace redline {

// Registers the driving subsystem's scene types.
void RegisterDrivingTypes();

}  // namespace redline
