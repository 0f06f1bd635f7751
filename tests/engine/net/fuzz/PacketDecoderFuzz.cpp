// libFuzzer target for the packet decoder: whatever the bytes, decoding must not crash, hang or
// leak, and a packet that decodes must encode to one that decodes to the same bytes again.

#include <cstdint>
#include <cstdlib>

#include "net/protocol/MessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redline;
  std::optional<Message> message = MessageCodec::Decode(std::span<const uint8_t>(data, size));
  if (!message) return 0;
  std::vector<uint8_t> encoded = MessageCodec::Encode(*message);
  std::optional<Message> again = MessageCodec::Decode(encoded);
  if (!again || MessageCodec::Encode(*again) != encoded) std::abort();
  return 0;
}
