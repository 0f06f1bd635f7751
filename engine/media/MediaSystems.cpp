/*
 * Finds or creates the device's download system, then settles the application's link check.
 */
#include "media/MediaSystems.h"

#include "core/Device.h"
#include "media/NetworkLink.h"

namespace redline {

DownloadSystem& MediaSystems::AddTo(Device& device, MediaOptions options) {
  DownloadSystem* downloads = device.FindSystem<DownloadSystem>();
  if (!downloads) downloads = &device.AddSystem(std::make_unique<DownloadSystem>(std::move(options.transport)));
  Application& app = device.App();
  // A check given in the options replaces the present one; the operating system's fills only a
  // gap.
  if (options.reachability) app.SetReachabilityCheck(std::move(options.reachability));
  else if (!app.HasReachabilityCheck()) app.SetReachabilityCheck(&NetworkLink::CheckOperatingSystem);
  return *downloads;
}

}  // namespace redline
