#pragma once

#include <memory>

#include "media/DownloadSystem.h"
#include "media/HttpTransport.h"
#include "media/ReachabilityMonitor.h"

namespace redline {

class Device;

// How a device's media systems are made; the defaults are the real ones (libcurl, the
// operating system's routes).
struct MediaOptions {
  std::unique_ptr<HttpTransport> transport;
  ReachabilityMonitor::Check reachability;
  double reachabilityIntervalSeconds = 2.0;
};

// Puts downloads and the reachability monitor on a device in one call, as every executable
// and most tests want. A system the device already has is kept, not doubled.
class MediaSystems {
 public:
  struct Added {
    DownloadSystem& downloads;
    ReachabilityMonitor& reachability;
  };

  static Added AddTo(Device& device, MediaOptions options = {});
};

}  // namespace redline
