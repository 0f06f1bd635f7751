#pragma once

#include <string>

namespace redline {

class Device;

// Where scene data's relative media addresses point. The shipped tracks, pictures and clips are
// served by the game's own player-services backend (its /media/ route), on whatever port the
// run chose, so scenes name them relative to it ("media/music/CityDrive.mp3") and each device
// resolves them against the base address it was given (DeviceSetup: the services URL). An
// address with a scheme ("https://...") is used as written.
class MediaAddress {
 public:
  static void SetBase(Device& device, std::string baseUrl);
  static const std::string& Base(Device& device);

  // A URL with a scheme as written; a relative one joined to the base (left as it is when the
  // device has none, which the downloads then refuse as not http or https).
  static std::string Resolve(Device& device, const std::string& url);
  // The same against a base address given here.
  static std::string Join(const std::string& baseUrl, const std::string& url);
};

}  // namespace redline
