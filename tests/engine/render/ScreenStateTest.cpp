// The screen's modes: sorted without duplicates, and resolution changes keeping full-screen.
#include <gtest/gtest.h>

#include "render/ScreenState.h"

namespace redline {
namespace {

TEST(ScreenState, ModesSortBySizeAndSetResolutionKeepsTheFullScreenMode) {
  ScreenState s;
  s.SetSupportedResolutions({{1920, 1080, 60}, {1280, 720, 75}, {1280, 720, 60}, {1920, 1080, 60}, {800, 600, 60}});
  EXPECT_EQ(s.SupportedResolutions(),
            (std::vector<Resolution>{{800, 600, 60}, {1280, 720, 60}, {1280, 720, 75}, {1920, 1080, 60}}));

  s.SetResolution(1280, 720, true);
  EXPECT_EQ(s.CurrentResolution(), (Resolution{1280, 720, 75}));  // the best rate at that size
  EXPECT_TRUE(s.FullScreen());
  s.SetResolution(1024, 768);  // not offered: the current rate stays
  EXPECT_EQ(s.CurrentResolution(), (Resolution{1024, 768, 75}));
  EXPECT_TRUE(s.FullScreen());
  const unsigned version = s.Version();
  s.SetResolution(0, 768);
  EXPECT_EQ(s.Width(), 1024);
  EXPECT_EQ(s.Version(), version);
}

}  // namespace
}  // namespace redline
