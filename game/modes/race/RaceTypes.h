#pragma once

namespace redline {

// Registers the win-zone race's scene types: the win zone, respawn zones and their car sync,
// checkpoints and the car's return trigger.
void RegisterRaceTypes();

}  // namespace redline
