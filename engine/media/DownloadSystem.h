#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/DeviceSystem.h"
#include "media/AudioDecodeWorker.h"
#include "media/HttpTransport.h"

namespace redline {

namespace detail {
struct DownloadState;
}

// One device's downloads: starts transfers on its transport and, at the network pump of each
// frame (before task continuations), polls it and finishes the requests that ended: status
// check, then decoding into a texture on the main thread, or into a clip on the decode
// worker's thread, which it polls at the same step until the clip is playable.
class DownloadSystem : public DeviceSystem {
 public:
  // The real transport (libcurl) when none is given.
  explicit DownloadSystem(std::unique_ptr<HttpTransport> transport = nullptr);
  ~DownloadSystem() override;

  static DownloadSystem* Of(Device& device);

  HttpTransport& Transport() { return *transport_; }
  // Requests not finished yet: moving bytes or decoding a sound.
  std::size_t InFlight() const { return inFlight_.size() + decoding_.size(); }

  void Pump(Device& device) override;
  void Shutdown(Device& device) override;

  // Used by DownloadRequest.
  void Begin(const std::shared_ptr<detail::DownloadState>& state);
  void Abort(detail::DownloadState& state);

 private:
  void Finish(const std::shared_ptr<detail::DownloadState>& state, TransportResult& result);
  void AbortAll(const char* why);

  void PollDecoding();

  std::unique_ptr<HttpTransport> transport_;
  std::map<std::uint64_t, std::shared_ptr<detail::DownloadState>> inFlight_;
  std::map<std::uint64_t, std::shared_ptr<detail::DownloadState>> decoding_;
  std::unique_ptr<AudioDecodeWorker> decoder_;  // made with the first sound; its thread ends with it
  std::uint64_t nextId_ = 1;
};

}  // namespace redline
