#pragma once

#include <string>

namespace redline {

// What the client remembers between launches to resume a session: never the password.
struct CachedSession {
  std::string playerId;
  std::string refreshToken;
};

}  // namespace redline
