#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// The toolkit is not initialised (or has no usable service address).
class NotInitialisedError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
