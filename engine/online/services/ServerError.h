#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// The service answered with a failure of its own or with an answer that does not read.
class ServerError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
