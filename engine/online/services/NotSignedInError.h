#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// A call that needs a player, made while nobody is signed in.
class NotSignedInError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
