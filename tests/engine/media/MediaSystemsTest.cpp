// Downloads and the network link check put on a device in one call.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "media/DownloadRequest.h"
#include "media/FakeHttpTransport.h"
#include "media/MediaSystems.h"

namespace redline::testing {
namespace {

TEST(MediaSystems, OneCallGivesADeviceDownloadsOnceAndALinkCheckAskedAtEachRead) {
  Harness h;
  Device& d = h.AddDevice();
  auto fake = std::make_unique<FakeHttpTransport>();
  fake->Serve("http://x/hi", 200, "hi");
  int checks = 0;
  NetworkReachability link = NetworkReachability::NotReachable;
  MediaOptions options;
  options.transport = std::move(fake);
  options.reachability = [&] {
    ++checks;
    return link;
  };
  DownloadSystem& added = MediaSystems::AddTo(d, std::move(options));
  EXPECT_EQ(&added, d.FindSystem<DownloadSystem>());

  // A second call keeps what is there, the test's link check too.
  EXPECT_EQ(&MediaSystems::AddTo(d), &added);

  std::optional<DownloadRequest> r;
  h.With(d, [&] {
    r.emplace(DownloadRequest::ForBytes("http://x/hi"));
    r->Send();
  });
  h.Step(3);
  EXPECT_EQ(checks, 0);  // nobody asked
  EXPECT_TRUE(r->Succeeded());
  EXPECT_EQ(r->Body(), "hi");

  EXPECT_EQ(d.App().Reachability(), NetworkReachability::NotReachable);
  link = NetworkReachability::ViaCarrierData;
  EXPECT_EQ(d.App().Reachability(), NetworkReachability::ViaCarrierData);  // no frame in between
  EXPECT_EQ(checks, 2);
}

}  // namespace
}  // namespace redline::testing
