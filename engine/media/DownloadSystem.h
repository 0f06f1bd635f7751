#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/DeviceSystem.h"
#include "media/HttpTransport.h"

namespace redline {

namespace detail {
struct DownloadState;
}

// One device's downloads: starts transfers on its transport and, at the network pump of each
// frame (before task continuations), polls it and finishes the requests that ended: status
// check, then decoding into a texture or clip on the main thread.
class DownloadSystem : public DeviceSystem {
 public:
  // The real transport (libcurl) when none is given.
  explicit DownloadSystem(std::unique_ptr<HttpTransport> transport = nullptr);
  ~DownloadSystem() override;

  static DownloadSystem* Of(Device& device);

  HttpTransport& Transport() { return *transport_; }
  std::size_t InFlight() const { return inFlight_.size(); }

  void Pump(Device& device) override;
  void Shutdown(Device& device) override;

  // Used by DownloadRequest.
  void Begin(const std::shared_ptr<detail::DownloadState>& state);
  void Abort(detail::DownloadState& state);

 private:
  void Finish(detail::DownloadState& state, const TransportResult& result);
  void AbortAll(const char* why);

  std::unique_ptr<HttpTransport> transport_;
  std::map<std::uint64_t, std::shared_ptr<detail::DownloadState>> inFlight_;
  std::uint64_t nextId_ = 1;
};

}  // namespace redline
