/*
 * Carries a JSON body or a failure in one variant, so a result is one or the other and the named
 * factories choose which.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "online/client/ServiceFailure.h"

namespace redline {

// The outcome of one HTTP call: the answer's JSON body, or a failure.
class HttpResult {
 public:
  static HttpResult Success(nlohmann::json body) { return HttpResult(std::move(body)); }
  static HttpResult Failure(ServiceFailure failure) { return HttpResult(std::move(failure)); }

  bool Ok() const { return std::holds_alternative<nlohmann::json>(outcome); }
  // Check Ok first: reading the side that is not held throws std::bad_variant_access, and the same
  // goes for Error.
  const nlohmann::json& Value() const { return std::get<nlohmann::json>(outcome); }
  const ServiceFailure& Error() const { return std::get<ServiceFailure>(outcome); }

 private:
  explicit HttpResult(nlohmann::json body) : outcome(std::move(body)) {}
  explicit HttpResult(ServiceFailure failure) : outcome(std::move(failure)) {}

  std::variant<nlohmann::json, ServiceFailure> outcome;
};

}  // namespace redline
