#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace redline {

// What a download may cost at most. The whole transfer has no time limit: a large file over a
// slow link takes as long as it takes while bytes keep coming; one that stops sending fails.
struct DownloadLimits {
  std::size_t maxBytes = std::size_t{16} << 20;  // body after content decoding
  int stallSeconds = 30;                         // fails when no byte arrives for this long
  int connectTimeoutSeconds = 15;
  int maxRedirects = 5;
};

struct HttpTransfer {
  std::uint64_t id = 0;
  std::string url;
  DownloadLimits limits;
};

// The outcome of one transfer. `error` is empty when a response arrived (any status).
struct TransportResult {
  std::uint64_t id = 0;
  long status = 0;
  std::string body;
  std::string error;
};

// Moves bytes for the download system. Everything is called on the main thread; Poll does
// the pending work without blocking and hands back the transfers that ended.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual void Start(const HttpTransfer& transfer) = 0;
  virtual void Cancel(std::uint64_t id) = 0;
  virtual std::vector<TransportResult> Poll() = 0;
};

}  // namespace redline
