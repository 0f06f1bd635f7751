#pragma once

namespace redline {

// Registers the garage's scene and data types (CarData, CarManager).
void RegisterGarageTypes();

}  // namespace redline
