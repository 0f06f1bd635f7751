#pragma once

namespace redline {

// Registers the match front end's and the spawners' scene types.
void RegisterMultiplayerTypes();

}  // namespace redline
