#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// No answer within the call's time limit.
class ServiceTimeoutError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
