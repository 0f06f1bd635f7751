#pragma once

#include <cstdint>

namespace redline {

// Who runs a remote call. The sender runs All and AllBuffered itself, inside the call, so the
// server relays those to the others only; the Buffered ones are also kept in the room cache.
enum class RemoteTarget : uint8_t { All, Others, AllBuffered, OthersBuffered, Master };

constexpr uint8_t EnumCount(RemoteTarget) { return 5; }

constexpr bool IsBuffered(RemoteTarget target) {
  return target == RemoteTarget::AllBuffered || target == RemoteTarget::OthersBuffered;
}

}  // namespace redline
