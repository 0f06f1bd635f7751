#pragma once

namespace redline {

// Registers the multiplayer service's scene types (NetworkView, NetworkPoseSync).
void RegisterNetTypes();

}  // namespace redline
