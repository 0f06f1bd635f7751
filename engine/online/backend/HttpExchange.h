#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace redline {

// One HTTP request as read off a connection, and the answer to send back.
struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string peerAddress;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::map<std::string, std::string> query;

  std::optional<std::string> Header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    if (found == headers.end()) return std::nullopt;
    return found->second;
  }
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace redline
