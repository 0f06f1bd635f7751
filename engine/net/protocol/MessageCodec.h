#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/protocol/Messages.h"

namespace redline {

// The packet form of a Message: protocol version byte, kind byte, then the record's fields in
// declaration order. Decode returns nothing for anything malformed: another version, an unknown
// kind, a truncated or oversized field, a bad enum or tag, too deep a value, trailing bytes.
class MessageCodec {
 public:
  static std::vector<uint8_t> Encode(const Message& message);
  static std::optional<Message> Decode(std::span<const uint8_t> packet);

  // A room list page from entries encoded once with EncodeEntry, so a list shown to many lobby
  // clients is not encoded again for each. Decodes as the msg::RoomList of those entries.
  static std::vector<uint8_t> EncodeEntry(const RoomListEntry& entry);
  static std::vector<uint8_t> EncodeRoomList(bool reset, bool more, std::span<const std::span<const uint8_t>> entries);
  // Bytes of the header EncodeRoomList puts before its entries, at most.
  static constexpr size_t RoomListHeaderBytes = 2 + 2 + 3;

  // The version byte of a packet that may be from another protocol version.
  // Whether a client sends requests of this kind, which an OperationFailed may name.
  static bool IsRequest(MessageKind kind);
  static std::optional<uint8_t> PeekVersion(std::span<const uint8_t> packet);
};

}  // namespace redline
