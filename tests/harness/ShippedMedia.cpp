/*
 * Loads every regular file under the device's media folder into a fake transport, then gives that
 * transport to a new download system and points the media base at the same host.
 */
#include "harness/ShippedMedia.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "media/DownloadSystem.h"
#include "media/MediaAddress.h"

namespace redline::testing {

FakeHttpTransport& ShippedMedia::Serve(Device& device) {
  auto transport = std::make_unique<FakeHttpTransport>();
  // Moving the unique_ptr later leaves the object in place, so this reference stays usable.
  FakeHttpTransport& fake = *transport;
  const std::filesystem::path root = device.Assets().Root() / "media";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fake.Serve(std::string(kBase) + "/media/" + entry.path().lexically_relative(root).generic_string(), 200, std::move(bytes));
  }
  device.AddSystem(std::make_unique<DownloadSystem>(std::move(transport)));
  MediaAddress::SetBase(device, kBase);
  return fake;
}

}  // namespace redline::testing
