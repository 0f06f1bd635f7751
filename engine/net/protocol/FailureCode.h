#pragma once

#include <cstdint>
#include <string_view>

namespace redline {

// Why the server refused an operation. The first seven are the create and join failures;
// NotPermitted and RateLimited answer trust-rule and flood refusals of other operations.
enum class FailureCode : uint8_t {
  NoMatch,
  RoomFull,
  RoomClosed,
  RoomNotFound,
  NameTaken,
  NotAllowedInState,
  InvalidArguments,
  NotPermitted,
  RateLimited,
};

constexpr uint8_t EnumCount(FailureCode) { return 9; }

constexpr std::string_view ToString(FailureCode code) {
  constexpr std::string_view names[] = {"NoMatch",           "RoomFull",         "RoomClosed",
                                        "RoomNotFound",      "NameTaken",        "NotAllowedInState",
                                        "InvalidArguments", "NotPermitted",     "RateLimited"};
  auto index = static_cast<uint8_t>(code);
  return index < EnumCount(code) ? names[index] : "NoMatch";
}

}  // namespace redline
