#pragma once

#include <memory>

#include "core/Application.h"
#include "media/DownloadSystem.h"
#include "media/HttpTransport.h"

namespace redline {

class Device;

// How a device's media systems are made; the defaults are the real ones (libcurl, the
// operating system's interfaces).
struct MediaOptions {
  std::unique_ptr<HttpTransport> transport;
  Application::ReachabilityCheck reachability;
};

// Puts downloads on a device and gives its application the network link check, in one call,
// as every executable and most tests want. What the device already has is kept, not doubled.
class MediaSystems {
 public:
  static DownloadSystem& AddTo(Device& device, MediaOptions options = {});
};

}  // namespace redline
