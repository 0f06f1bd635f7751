// Each shipped map drawn by the game in its window at midday, seen from its fly-in's first pose
// over the whole map (outside a room the fly-in waits there for a master), its frame checked for
// the props a player meets there. Where each prop is
// drawn comes from the same scene through the same camera, never from fixed pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "WindowProbe.h"
#include "harness/FileText.h"
#include "harness/LeakTracerCrash.h"
#include "harness/Harness.h"
#include "harness/RegisterAll.h"
#include "render/Camera.h"
#include "render/Texture.h"

namespace redline {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

using testing::ReadFile;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
using Looks = std::function<bool(Rgb)>;
const Looks kRed = [](Rgb c) { return c.r > 0.4f && c.r > c.g + 0.2f && c.r > c.b + 0.2f; };
const Looks kGold = [](Rgb c) { return c.r > 0.45f && c.g > 0.35f && c.b < c.g - 0.15f; };
const Looks kBlue = [](Rgb c) { return c.b > 0.45f && c.b > c.r + 0.2f; };
const Looks kOrange = [](Rgb c) { return c.r > 0.4f && c.g > c.b + 0.1f && c.r > c.g + 0.15f; };
const Looks kWater = [](Rgb c) { return c.b > c.r + 0.15f && c.g > c.r + 0.1f; };

// The props a shot must show: an object by name and how it looks.
struct Seen {
  const char* object;
  const Looks* looks;
};
struct Map {
  const char* scene;
  std::vector<Seen> props;
};

const std::vector<Map> kMaps = {
    {"Map1",
     {{"CheckpointStart", &kGold}, {"CoinRoad", &kGold}, {"ShortcutPad", &kBlue}, {"AutoCarA", &kOrange},
      {"AutoCarB", &kOrange}, {"Pool", &kWater}, {"ReturnEast", &kRed}, {"Plaza", nullptr}}},
    {"GameMap_Mode1",
     {{"CoinSouth", &kGold}, {"CoinGateNorth", &kGold}, {"AutoCarA", &kOrange}, {"AutoCarB", &kOrange},
      {"AutoCarC", &kOrange}, {"InfieldPool", &kWater}}},
    {"GameMap_Mode2", {{"CoinEast", &kGold}, {"AutoCarA", &kOrange}, {"AutoCarB", &kOrange}, {"InfieldPool", &kWater}}},
    {"GameScene", {{"CheckpointStart", &kGold}, {"ShortcutPad", &kBlue}, {"Pool", &kWater}, {"ReturnEast", &kRed}, {"Plaza", nullptr}}},
};

class MapScreenshot : public ::testing::TestWithParam<Map> {
 protected:
  void SetUp() override {
    if (const std::string why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << why;
    dir = std::filesystem::temp_directory_path() / ("redline-map-" + std::to_string(::getpid()) + "-" + GetParam().scene);
    std::filesystem::remove_all(dir);
    // Midday, as the day and night cycle keeps it (12.5 hours, its bits as the preferences keep them).
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/prefs.json") << R"({"format": 1, "values": {"SavedGameTime": {"float": "41480000"}}})";
  }
  void TearDown() override {
    if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
};

TEST_P(MapScreenshot, ShowsItsPropsFromTheFlyInsFirstPose) {
  const Map& map = GetParam();
  const std::string command = std::string("'") + REDLINE_GAME + "' --scene " + map.scene + " --frames 20 --frame-time 0.02 --data-dir '" + (dir / "data").string() +
                              "' --screenshot '" + (dir / "shot.png").string() + "' > '" + (dir / "log").string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_EQ(testing::GameExitCode(status, ReadFile(dir / "log")), 0) << ReadFile(dir / "log");
  const auto shot = Texture::Decode(ReadFile(dir / "shot.png"), "shot.png");
  ASSERT_EQ(shot->Width(), kWidth);
  const auto pixel = [&](int x, int y) {
    const std::uint32_t p = shot->PixelRgba(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    return Rgb{static_cast<float>(p >> 24 & 0xFF) / 255.0f, static_cast<float>(p >> 16 & 0xFF) / 255.0f,
               static_cast<float>(p >> 8 & 0xFF) / 255.0f};
  };

  // The same scene in-process, to learn where the fly-in's camera draws each prop.
  testing::RegisterAllTypes();
  testing::Harness h(testing::HarnessOptions::Fixed(0.02f));
  Device& d = h.AddDevice();
  h.LoadScene(d, map.scene);
  h.Step(2);
  h.With(d, [&] {
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->Object().Name(), "IntroCamera") << "the fly-in has the view";
    const Vector3 pad = Camera::Main()->WorldToScreenPoint({0, 0, 0}, {float(kWidth), float(kHeight)});
    const Rgb lit = pixel(static_cast<int>(pad.x), static_cast<int>(pad.y));
    EXPECT_GT(lit.r + lit.g + lit.b, 0.9f) << "the spawn pad in daylight";
    for (const Seen& prop : map.props) {
      SceneObject* o = d.GetWorld().Find(prop.object);
      ASSERT_NE(o, nullptr) << prop.object;
      const Vector3 p = Camera::Main()->WorldToScreenPoint(o->GetTransform().Position(), {float(kWidth), float(kHeight)});
      EXPECT_GT(p.z, 0) << prop.object << " behind the camera";
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << prop.object << " off the shot at " << x << ", " << y;
      if (!prop.looks) continue;
      int n = 0;
      for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) n += (*prop.looks)(pixel(x + dx, y + dy)) ? 1 : 0;
      EXPECT_GE(n, 4) << prop.object << " is not drawn around " << x << ", " << y;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EachMap, MapScreenshot, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<Map>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace redline
