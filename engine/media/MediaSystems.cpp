/*
 * Finds or creates the download system and the reachability monitor of a device and returns
 * references to both. For a system that is already there, the matching options are ignored. An
 * empty transport is passed on as null, which makes DownloadSystem create its own.
 */
#include "media/MediaSystems.h"

#include "core/Device.h"

namespace redline {

MediaSystems::Added MediaSystems::AddTo(Device& device, MediaOptions options) {
  DownloadSystem* downloads = device.FindSystem<DownloadSystem>();
  if (!downloads) downloads = &device.AddSystem(std::make_unique<DownloadSystem>(std::move(options.transport)));
  ReachabilityMonitor* reachability = device.FindSystem<ReachabilityMonitor>();
  if (!reachability) {
    ReachabilityMonitor::Check check = options.reachability ? std::move(options.reachability) : &ReachabilityMonitor::CheckOperatingSystem;
    reachability = &device.AddSystem(std::make_unique<ReachabilityMonitor>(std::move(check), options.reachabilityIntervalSeconds));
  }
  return {*downloads, *reachability};
}

}  // namespace redline
