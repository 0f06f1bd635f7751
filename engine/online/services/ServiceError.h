#pragma once

#include <exception>

#include "core/Errors.h"
#include "online/client/ServiceFailure.h"

namespace redline {

// A failed player-services call, carried by the call's task. what() is the failure's full text
// ("<Kind>: <message> (<context>)"), which never holds a token, a header or a body. Each kind has
// its own subclass (AuthenticationError, TransportError, ...), so callers catch what they handle.
class ServiceError : public PlatformError {
 public:
  explicit ServiceError(ServiceFailure failure);

  FailureKind Kind() const { return failure.kind; }
  const ServiceFailure& Failure() const { return failure; }
  // The message alone, fit for a status line.
  const std::string& Message() const { return failure.message; }

  // The failure as an exception of the subclass for its kind.
  static std::exception_ptr From(ServiceFailure failure);
  static std::exception_ptr From(FailureKind kind, std::string message);

 private:
  ServiceFailure failure;
};

}  // namespace redline
