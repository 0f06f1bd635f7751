/*
 * Ties each disconnect cause's number to its printable name.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace redline {

// Why a connection ended. Game texts print these names verbatim.
enum class DisconnectCause : uint8_t {
  None,
  ClientDisconnect,
  ConnectFailed,
  AddressInvalid,
  ServerTimeout,
  ClientTimeout,
  ServerDisconnect,
  ServerFull,
  InvalidRegion,
  VersionMismatch,
  ApplicationQuit,
};

// Must match the number of enumerators and names: it bounds the lookup in ToString, and the
// codec's FieldReader refuses a cause byte at or above it, so 10 decodes and 11 fails.
constexpr uint8_t EnumCount(DisconnectCause) { return 11; }

constexpr std::string_view ToString(DisconnectCause cause) {
  constexpr std::string_view names[] = {"None",          "ClientDisconnect", "ConnectFailed", "AddressInvalid",
                                        "ServerTimeout", "ClientTimeout",    "ServerDisconnect", "ServerFull",
                                        "InvalidRegion", "VersionMismatch",  "ApplicationQuit"};
  auto index = static_cast<uint8_t>(cause);
  return index < EnumCount(cause) ? names[index] : "None";
}

}  // namespace redline
