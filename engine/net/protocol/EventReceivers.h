#pragma once

#include <cstdint>

namespace redline {

// Who receives a raised event. All echoes through the server, the sender included.
enum class EventReceivers : uint8_t { Others, All, Master };

constexpr uint8_t EnumCount(EventReceivers) { return 3; }

}  // namespace redline
