#pragma once

#include "net/transport/Transport.h"

namespace redline {

// The transport of a device with no network: every connect fails at once.
class OfflineTransport : public Transport {
 public:
  std::optional<LinkId> Connect(const std::string&, uint16_t) override { return std::nullopt; }
  bool Send(LinkId, Channel, std::span<const uint8_t>) override { return false; }
  void Close(LinkId) override {}
  std::optional<TransportEvent> Poll() override { return std::nullopt; }
};

}  // namespace redline
