#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace redline {

// What a route handler sees of an HTTP request, already parsed: the JSON body (an object, or
// null for bodiless routes), the bearer token if one was sent, the client address, the id
// captured from the path, the "limit" query parameter, and how long the request has been parked
// by RetryLater so far.
struct ApiRequest {
  nlohmann::json body;
  std::optional<std::string> bearer;
  std::string address;
  std::string pathId;
  std::optional<std::string> limit;
  std::chrono::milliseconds waited{0};
};

}  // namespace redline
