// The game started as a player starts it, on a scene with two cars and a HUD, its saved
// frame checked for what a player would see there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/FileText.h"
#include "harness/Harness.h"
#include "harness/LeakTracerCrash.h"
#include "render/Camera.h"
#include "render/Texture.h"
#include "render/gl/SdlWindow.h"

namespace redline::testing {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
  float r, g, b;
};

class GameScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      SdlWindow probe(WindowOptions{"probe", 16, 16, false, true, false});
    } catch (const PlatformError& e) {
      GTEST_SKIP() << "no OpenGL 3.3 core context here: " << e.what();
    }
    dir = std::filesystem::temp_directory_path() / ("redline-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = std::string("REDLINE_ASSET_DIR='") + REDLINE_GL_TEST_ASSETS + "' '" + REDLINE_GAME +
                                "' --scene TwoCars --frames 3 --frame-time 0.02 --data-dir '" + (dir / "data").string() +
                                "' --screenshot '" + (dir / "shot.png").string() + "' > '" + (dir / "log").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(GameExitCode(status, ReadFile(dir / "log")), 0) << ReadFile(dir / "log");
    shot = Texture::Decode(ReadFile(dir / "shot.png"), "shot.png");
    ASSERT_EQ(shot->Width(), kWidth);
    ASSERT_EQ(shot->Height(), kHeight);

    // Where things are, through the scene's own camera.
    h.AddSceneText("TwoCars", ReadFile(std::filesystem::path(REDLINE_GL_TEST_ASSETS) / "scenes/TwoCars.json"));
    h.LoadScene(d, "TwoCars");
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  Rgb Pixel(int x, int y) const {
    const std::uint32_t p = shot->PixelRgba(x, y);
    return {static_cast<float>(p >> 24 & 0xFF) / 255.0f, static_cast<float>(p >> 16 & 0xFF) / 255.0f,
            static_cast<float>(p >> 8 & 0xFF) / 255.0f};
  }
  std::pair<int, int> Screen(Vector3 world) {
    return h.With(d, [&] {
      const Vector3 p = Camera::Main()->WorldToScreenPoint(world, {float(kWidth), float(kHeight)});
      return std::pair<int, int>(static_cast<int>(p.x), static_cast<int>(p.y));
    });
  }
  Rgb At(Vector3 world) {
    const auto [x, y] = Screen(world);
    return Pixel(x, y);
  }
  // Near-white text pixels in a box of the screen.
  int WhiteIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (const Rgb c = Pixel(x, y); c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n;
    return n;
  }

  std::filesystem::path dir;
  std::shared_ptr<Texture> shot;
  Harness h;
  Device& d = h.AddDevice();
};

TEST_F(GameScreenshotTest, ShowsTheGroundBothCarsTheirNameTagsAndTheHudTexts) {
  const Rgb sky = Pixel(kWidth / 2, kHeight - 100);
  EXPECT_GT(sky.b, sky.r + 0.2f) << "sky over the horizon";

  const Rgb ground = At({0, 0, 0});
  EXPECT_GT(ground.g, ground.r) << "the green-grey ground between the cars";
  EXPECT_GT(ground.g, ground.b);
  EXPECT_LT(ground.g - ground.r, 0.15f);

  // Each car's body at its middle, seen on its side facing the camera.
  const Rgb red = At({-3, 0.8f, 4 - 2.1f});
  EXPECT_GT(red.r, 0.5f);
  EXPECT_LT(red.g, 0.25f);
  const Rgb blue = At({3, 0.8f, 4 - 2.1f});
  EXPECT_GT(blue.b, 0.5f);
  EXPECT_LT(blue.r, 0.25f);
  // Between them, nothing but ground.
  EXPECT_LT(std::abs(At({0, 0.1f, 4}).r - At({0, 0.1f, 4}).g), 0.15f);

  // Name tags over the cars, the HUD texts in the top corners (white on sky).
  for (float x : {-3.0f, 3.0f}) {
    const auto [cx, cy] = Screen({x, 0.35f + 2.2f, 4});
    EXPECT_GT(WhiteIn(cx - 60, cy - 20, cx + 60, cy + 20), 30) << "the name tag of the car at x = " << x;
  }
  EXPECT_GT(WhiteIn(20, kHeight - 80, 440, kHeight - 20), 150) << "Your Power, top left";
  EXPECT_GT(WhiteIn(kWidth - 440, kHeight - 80, kWidth - 20, kHeight - 20), 150) << "Opponent Power, top right";
  EXPECT_EQ(WhiteIn(500, kHeight - 80, 780, kHeight - 20), 0) << "nothing between them";
}

}  // namespace
}  // namespace redline::testing
