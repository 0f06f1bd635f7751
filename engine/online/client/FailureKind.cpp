/*
 * Maps each failure kind to the fixed name that ServiceFailure::Describe puts before its message;
 * a value outside the enum gives "Unknown".
 */
#include "online/client/FailureKind.h"

namespace redline {

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::Authentication: return "AuthenticationError";
    case FailureKind::Transport: return "TransportError";
    case FailureKind::Timeout: return "Timeout";
    case FailureKind::Server: return "ServerError";
    case FailureKind::NotInitialised: return "NotInitialised";
    case FailureKind::NotSignedIn: return "NotSignedIn";
  }
  return "Unknown";
}

}  // namespace redline
