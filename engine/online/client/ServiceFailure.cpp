/*
 * Builds the log text, for example "AuthenticationError: name taken (HTTP 409 name_taken)"; with
 * status 0 the bracket is left out.
 */
#include "online/client/ServiceFailure.h"

namespace redline {

std::string ServiceFailure::Describe() const {
  std::string text = std::string(FailureKindName(kind)) + ": " + message;
  if (httpStatus != 0) {
    text += " (HTTP " + std::to_string(httpStatus);
    if (!serviceKind.empty()) text += " " + serviceKind;
    text += ")";
  }
  return text;
}

}  // namespace redline
