#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace redline {

// One call to the service: a method, a path below the base URL, an optional JSON body text and
// an optional bearer token. A sensitive body (one holding a password) is wiped from memory as
// soon as the call has been made.
struct HttpRequest {
  std::string method = "GET";  // GET, POST or PUT
  std::string path;            // "/v1/me/entries"
  std::optional<std::string> body;
  std::string bearer;
  bool sensitive = false;
  std::optional<std::chrono::milliseconds> timeout;  // the client's default when unset
};

}  // namespace redline
