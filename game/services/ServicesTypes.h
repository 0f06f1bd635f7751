#pragma once

namespace redline {

// Registers the player-services and ads components' scene types.
void RegisterServicesTypes();

}  // namespace redline
