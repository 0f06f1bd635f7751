#pragma once

#include <map>
#include <memory>

#include "media/HttpTransport.h"

namespace redline {

// HTTP and HTTPS through libcurl's multi interface: no threads of ours, each Poll runs the
// transfers as far as they can go without waiting. Certificates and host names are checked;
// only http and https are allowed, also for redirects; the limits bound redirects, size, the
// connection's time and how long the transfer may go without a byte.
class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(const HttpTransfer& transfer) override;
  void Cancel(std::uint64_t id) override;
  std::vector<TransportResult> Poll() override;

  std::size_t Running() const { return transfers_.size(); }

  struct Transfer;  // one easy handle and its body; internal

 private:
  void* multi_;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<TransportResult> failedToStart_;
};

}  // namespace redline
