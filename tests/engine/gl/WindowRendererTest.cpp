/*
 * Draws 2D panels into the hidden window and checks pixels, clicks and sizes after whole frames.
 * Mouse input goes through SDL's own queue: a test pushes an event, the next Step lets the feed
 * and the UI take it in, and Shot renders a further frame to look at. Panel corners, mouse points
 * and screenshot pixels count from the bottom left, so the same numbers serve for placing,
 * clicking and sampling.
 */
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "render/ScreenState.h"
#include "ui/Button.h"
#include "ui/PanelGroup.h"
#include "ui/UiEventSystem.h"

namespace redline::testing {
namespace {

using WindowRendererTest = WindowFixture;

TEST_F(WindowRendererTest, DrawsPanelsWithGroupAlphaAndLabelsOverTheSky) {
  Panel("Red", 20, 20, 100, 60, Color::Red());
  SceneObject& faded = Panel("Faded", 200, 20, 100, 60, Color(0, 0, 1, 1));
  h.With(d, [&] { faded.AddComponent<PanelGroup>().alpha = 0.5f; });
  SceneObject& caption = Panel("Caption", 340, 200, 280, 120, Color::White());
  h.With(d, [&] {
    auto& label = caption.AddComponent<Label>();
    label.text = "<color=#00ff00>MMMM</color>";
    label.fontSize = 64;
    label.raycastTarget = false;
  });
  // The label sits on the caption's own object, so its image is the backdrop.
  const Screenshot shot = Shot();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  EXPECT_TRUE(Near(shot.At(5, 5), GlRenderer::kDefaultSky)) << "sky where nothing is";
  EXPECT_TRUE(Near(shot.At(70, 50), Color::Red())) << "inside the red panel";
  EXPECT_TRUE(Near(shot.At(125, 50), GlRenderer::kDefaultSky)) << "just right of the red panel";
  const Color sky = GlRenderer::kDefaultSky;
  // Half the sky shows through and half of pure blue is added, which only raises the blue channel.
  EXPECT_TRUE(Near(shot.At(250, 50), Color(sky.r * 0.5f, sky.g * 0.5f, sky.b * 0.5f + 0.5f))) << "half-faded blue";

  // The text is centred on the caption: green strokes near the middle, white at its edges.
  int green = 0;
  // The caption spans y from 200 to 320, so row 260 runs through the middle of its text. Counting
  // green pixels along the row avoids relying on the exact shape of the letters.
  for (int x = 380; x < 580; ++x)
    if (const Color c = shot.At(x, 260); c.g > 0.8f && c.r < 0.3f && c.b < 0.3f) ++green;
  EXPECT_GT(green, 20) << "the coloured run of the label";
  EXPECT_TRUE(Near(shot.At(345, 205), Color::White()));
  EXPECT_TRUE(Near(shot.At(615, 315), Color::White()));
}

TEST_F(WindowRendererTest, AClickThroughSdlEventsReachesTheButtonOnceAndTheSceneShowsIt) {
  SceneObject& target = Panel("Target", 400, 100, 100, 100, Color::Red());
  SceneObject& press = Panel("Press", 100, 100, 120, 50, Color::White());
  int clicks = 0;
  h.With(d, [&] {
    // The listener captures locals by reference, which holds because the clicks arrive in the
    // steps below, while they are still alive.
    press.AddComponent<Button>().onClick.AddListener([&] {
      ++clicks;
      target.GetComponent<Image>()->color = Color::Green();
    });
  });
  EXPECT_TRUE(Near(Shot().At(450, 150), Color::Red()));

  // The point lies inside the button, which covers x from 100 to 220 and y from 100 to 150.
  PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), 160, 125);
  // Takes in the press before the release is pushed, so the held look can be seen in between.
  Step();
  // Held down: the button shows its pressed look, darker than its white.
  const Color held = Shot().At(160, 125);
  EXPECT_LT(held.r, 0.9f);
  PushMouse(SDL_MOUSEBUTTONUP, window->Id(), 160, 125);
  const Screenshot after = Shot();
  EXPECT_EQ(clicks, 1) << "the mouse is one pointer, not two";
  EXPECT_TRUE(Near(after.At(450, 150), Color::Green()));
  EXPECT_TRUE(Near(after.At(160, 125), Color::White())) << "released: back to its normal look";
}

TEST_F(WindowRendererTest, DisabledButtonsLookFadedAndTakeNoClicks) {
  SceneObject& press = Panel("Press", 100, 100, 120, 50, Color::White());
  int clicks = 0;
  h.With(d, [&] {
    auto& b = press.AddComponent<Button>();
    b.onClick.AddListener([&] { ++clicks; });
    b.SetInteractable(false);
  });
  PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), 160, 125);
  Step();
  PushMouse(SDL_MOUSEBUTTONUP, window->Id(), 160, 125);
  const Color c = Shot().At(160, 125);
  EXPECT_EQ(clicks, 0);
  const Color sky = GlRenderer::kDefaultSky;
  // A grey of 0.78 at half alpha gives 0.39, and the other half is sky.
  EXPECT_TRUE(Near(c, Color(0.39f + sky.r * 0.5f, 0.39f + sky.g * 0.5f, 0.39f + sky.b * 0.5f), 0.03f))
      << "grey at half alpha over the sky";
}

TEST_F(WindowRendererTest, ScreenStateAndWindowSizeFollowEachOther) {
  // First direction: the game asks for a size and the window follows on the next frame. Below, the
  // window changes and the screen state follows.
  h.With(d, [&] { ScreenState::Current().SetResolution(320, 200); });
  Step();
  EXPECT_EQ(window->PixelWidth(), 320);
  EXPECT_EQ(window->PixelHeight(), 200);
  EXPECT_EQ(UiEventSystem::Of(d).ScreenSize(), Vector2(320, 200)) << "the overlay covers the new size";

  // The player drags the window's border.
  SDL_SetWindowSize(window->Handle(), 400, 300);
  Step();
  const ScreenState& screen = d.Slot<ScreenState>();
  EXPECT_EQ(screen.Width(), 400);
  EXPECT_EQ(screen.Height(), 300);
  EXPECT_EQ(Shot().width, 400);
}

}  // namespace
}  // namespace redline::testing
