// Downloads and reachability put on a device in one call.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "media/DownloadRequest.h"
#include "media/FakeHttpTransport.h"
#include "media/MediaSystems.h"

namespace redline::testing {
namespace {

TEST(MediaSystems, OneCallGivesADeviceDownloadsAndReachabilityOnce) {
  Harness h;
  Device& d = h.AddDevice();
  auto fake = std::make_unique<FakeHttpTransport>();
  fake->Serve("http://x/hi", 200, "hi");
  int checks = 0;
  MediaOptions options;
  options.transport = std::move(fake);
  options.reachability = [&] {
    ++checks;
    return NetworkReachability::ViaLocalArea;
  };
  const MediaSystems::Added added = MediaSystems::AddTo(d, std::move(options));
  EXPECT_EQ(&added.downloads, d.FindSystem<DownloadSystem>());
  EXPECT_EQ(&added.reachability, d.FindSystem<ReachabilityMonitor>());

  // A second call keeps what is there: one check a frame, not two.
  const MediaSystems::Added again = MediaSystems::AddTo(d);
  EXPECT_EQ(&again.downloads, &added.downloads);
  EXPECT_EQ(&again.reachability, &added.reachability);

  std::optional<DownloadRequest> r;
  h.With(d, [&] {
    r.emplace(DownloadRequest::ForBytes("http://x/hi"));
    r->Send();
  });
  h.Step();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(d.App().Reachability(), NetworkReachability::ViaLocalArea);
  EXPECT_TRUE(r->Succeeded());
  EXPECT_EQ(r->Body(), "hi");
}

}  // namespace
}  // namespace redline::testing
