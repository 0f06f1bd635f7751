#pragma once

#include <cstdint>

#include "core/Component.h"

namespace redline {

// The networked base of the replicated-values framework: a record owned by one peer.
class ReplicatedRecord : public Component {
 public:
  std::int32_t OwnerPeer() const { return ownerPeer_; }
  void SetOwnerPeer(std::int32_t peer) { ownerPeer_ = peer; }
  // A networked game runs and this peer owns the record.
  bool IsOwner() const;

 private:
  std::int32_t ownerPeer_ = -1;
};

}  // namespace redline
