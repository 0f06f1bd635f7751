#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// No answer: the service could not be reached or the connection broke.
class TransportError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
