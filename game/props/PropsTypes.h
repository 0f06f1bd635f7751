#pragma once

namespace redline {

// Registers the level props' scene types: teleports, their receiver and scene-change triggers.
void RegisterPropsTypes();

}  // namespace redline
