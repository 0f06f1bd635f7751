#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace redline {

// A refusal that becomes an HTTP error response {"error": {"kind", "message"}}. Messages are
// fixed short texts: they never quote a token, a header or a request body.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string kind, const std::string& message)
      : std::runtime_error(message), status(status), kind(std::move(kind)) {}

  int Status() const { return status; }
  const std::string& Kind() const { return kind; }
  // Seconds the client should wait before asking again (429 only; 0 otherwise).
  std::chrono::seconds RetryAfter() const { return retryAfter; }

  static ApiError BadRequest(const std::string& message) { return {400, "bad_request", message}; }
  static ApiError Unauthorized() { return {401, "unauthorized", "Not signed in or the session has expired"}; }
  static ApiError WrongCredentials() { return {401, "invalid_credentials", "Invalid username or password"}; }
  static ApiError RateLimited(const std::string& message, std::chrono::seconds retryAfter) {
    ApiError error(429, "rate_limited", message);
    error.retryAfter = retryAfter;
    return error;
  }

 private:
  int status;
  std::string kind;
  std::chrono::seconds retryAfter{0};
};

}  // namespace redline
