#pragma once

#include <cstddef>
#include <cstdint>

namespace redline {

// Bounds every decoder enforces, whatever a peer sends.
struct WireLimits {
  static constexpr uint8_t ProtocolVersion = 2;
  static constexpr size_t MaxPacketBytes = 64 * 1024;
  static constexpr size_t MaxValueDepth = 16;
  static constexpr size_t MaxCollection = 4096;
  // Values in one packet, nested ones included: what decoding a packet may build in memory.
  static constexpr size_t MaxValuesPerPacket = 8192;
  static constexpr size_t MaxStringBytes = 16 * 1024;
  static constexpr size_t MaxNameBytes = 128;
  static constexpr size_t MaxViewsPerObject = 64;
};

}  // namespace redline
