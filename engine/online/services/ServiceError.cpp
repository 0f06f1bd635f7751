/*
 * Turns a ServiceFailure into an exception whose type follows the failure's kind, so that a failed
 * task can be caught by subclass.
 */
#include "online/services/ServiceError.h"

#include "online/services/AuthenticationError.h"
#include "online/services/NotInitialisedError.h"
#include "online/services/NotSignedInError.h"
#include "online/services/ServerError.h"
#include "online/services/ServiceTimeoutError.h"
#include "online/services/TransportError.h"

namespace redline {

// The base is initialised before the member, so Describe() reads given before it is moved from.
ServiceError::ServiceError(ServiceFailure given) : PlatformError(given.Describe()), failure(std::move(given)) {}

// Each case passes the concrete class because make_exception_ptr stores its argument's static
// type; through a ServiceError the subclass would be sliced off.
std::exception_ptr ServiceError::From(ServiceFailure failure) {
  switch (failure.kind) {
    case FailureKind::Authentication: return std::make_exception_ptr(AuthenticationError(std::move(failure)));
    case FailureKind::Transport: return std::make_exception_ptr(TransportError(std::move(failure)));
    case FailureKind::Timeout: return std::make_exception_ptr(ServiceTimeoutError(std::move(failure)));
    case FailureKind::Server: return std::make_exception_ptr(ServerError(std::move(failure)));
    case FailureKind::NotInitialised: return std::make_exception_ptr(NotInitialisedError(std::move(failure)));
    case FailureKind::NotSignedIn: return std::make_exception_ptr(NotSignedInError(std::move(failure)));
  }
  // Reached only when kind holds none of the values listed above.
  return std::make_exception_ptr(ServiceError(std::move(failure)));
}

std::exception_ptr ServiceError::From(FailureKind kind, std::string message) {
  return From(ServiceFailure{kind, std::move(message), 0, ""});
}

}  // namespace redline
