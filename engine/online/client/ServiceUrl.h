#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace redline {

// A base URL the client may talk to: https anywhere, plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost), so that credentials never cross a network in the clear.
class ServiceUrl {
 public:
  // Nothing, with the reason in *why, when the URL is refused.
  static std::optional<ServiceUrl> Parse(std::string_view text, std::string* why = nullptr);

  const std::string& Text() const { return text; }  // without a trailing "/"
  bool IsLoopback() const { return loopback; }

 private:
  std::string text;
  bool loopback = false;
};

}  // namespace redline
