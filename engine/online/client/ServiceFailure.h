#pragma once

#include <string>

#include "online/client/FailureKind.h"

namespace redline {

// A failed call: its kind, a message fit to show a player, and for refusals the HTTP status and
// the service's error kind. None of it ever carries a token, a header or a body.
struct ServiceFailure {
  FailureKind kind = FailureKind::Transport;
  std::string message;
  int httpStatus = 0;       // 0 when no answer came
  std::string serviceKind;  // e.g. "invalid_credentials"; empty when no answer came

  // "<Kind>: <message> (<context>)", the full text that the game logs.
  std::string Describe() const;
};

}  // namespace redline
