/*
 * Ownership is worked out on each call; the running check keeps an unset owner of -1 from matching
 * an idle session's -1.
 */
#include "replicated/ReplicatedRecord.h"

#include "core/Device.h"
#include "replicated/ReplicationSession.h"

namespace redline {

bool ReplicatedRecord::IsOwner() const {
  const ReplicationSession& session = ReplicationSession::Of(GetDevice());
  return session.IsRunning() && ownerPeer_ == session.LocalPeer();
}

}  // namespace redline
