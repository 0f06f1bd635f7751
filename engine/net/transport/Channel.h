#pragma once

#include <cstdint>

namespace redline {

// The two lanes of every link: operations, reports, creations, calls, events, properties and
// scene sync go reliable and ordered; streams, clock pings and unreliable events go sequenced
// (late packets are dropped, never resent).
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };

}  // namespace redline
