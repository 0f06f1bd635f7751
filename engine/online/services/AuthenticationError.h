#pragma once

#include "online/services/ServiceError.h"

namespace redline {

// A refusal by the service: taken name, broken rules, wrong credentials, too many attempts, an
// expired session, a refused value, or a sign-in already in progress. Its message is fit to show.
class AuthenticationError : public ServiceError {
 public:
  using ServiceError::ServiceError;
};

}  // namespace redline
