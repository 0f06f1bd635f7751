/*
 * Builds the name from a single draw, without checking whether a room already has it.
 */
#include "multiplayer/NumberedRoomName.h"

#include "core/Random.h"

namespace redline {

std::string NumberedRoomName::Draw() { return "Room_" + std::to_string(Random::Range(1000, 9999)); }

}  // namespace redline
