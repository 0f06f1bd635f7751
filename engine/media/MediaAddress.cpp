/*
 * Keeps one base address in each device's slot and joins relative media addresses to it as plain
 * text.
 */
#include "media/MediaAddress.h"

#include "core/Device.h"

namespace redline {

namespace {
struct MediaBase {
  std::string url;
};

bool HasScheme(const std::string& url) { return url.find("://") != std::string::npos; }
}  // namespace

void MediaAddress::SetBase(Device& device, std::string baseUrl) { device.Slot<MediaBase>().url = std::move(baseUrl); }

const std::string& MediaAddress::Base(Device& device) { return device.Slot<MediaBase>().url; }

std::string MediaAddress::Resolve(Device& device, const std::string& url) { return Join(Base(device), url); }

std::string MediaAddress::Join(const std::string& baseUrl, const std::string& url) {
  if (url.empty() || HasScheme(url)) return url;
  if (baseUrl.empty()) return url;
  std::string joined = baseUrl;
  // One slash is added if missing and the address's leading ones are dropped, so "base" and
  // "/a/b.mp3" give "base/a/b.mp3".
  if (joined.back() != '/') joined += '/';
  std::size_t from = url.find_first_not_of('/');
  return from == std::string::npos ? joined : joined + url.substr(from);
}

}  // namespace redline
