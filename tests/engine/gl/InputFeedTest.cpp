/*
 * Checks how SDL events become engine input. Apart from the direct key table test, the tests queue
 * events with SDL_PushEvent, run a frame with Step so that the feed picks them up, and then read
 * the InputSystem or the app. SDL copies an event when it is pushed, so local event variables can
 * be reused or go out of scope.
 */
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "input/InputSystem.h"

namespace redline::testing {
namespace {

using SdlInputFeedTest = WindowFixture;

// Both Enter keys give the same KeyCode, and a key without a mapping gives None.
TEST(SdlKeyMapTest, MapsLettersDigitsAndEditingKeys) {
  const std::pair<SDL_Keycode, KeyCode> cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_F1, KeyCode::None},
  };
  for (auto [sdl, key] : cases) EXPECT_EQ(SdlInputFeed::MapKey(sdl), key) << SDL_GetKeyName(sdl);
}

TEST_F(SdlInputFeedTest, KeysAndTextReachTheInputSystemAndRepeatsAreIgnored) {
  auto key = [&](Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  };
  key(SDL_KEYDOWN, SDLK_w);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
  SDL_PushEvent(&text);
  Step();
  const InputSystem& in = InputSystem::Of(d);
  EXPECT_TRUE(in.KeyPressed(KeyCode::W));
  EXPECT_EQ(in.TypedText(), "h\xC3\xA9");
  // SDL sends further key-down events while a key is held and marks them with repeat. The key
  // stays down for Key, but KeyPressed is true only in the frame of the real press.
  key(SDL_KEYDOWN, SDLK_w, 1);
  Step();
  EXPECT_TRUE(in.Key(KeyCode::W));
  EXPECT_FALSE(in.KeyPressed(KeyCode::W)) << "an auto-repeat is no new press";
  key(SDL_KEYUP, SDLK_w);
  Step();
  EXPECT_TRUE(in.KeyReleased(KeyCode::W));
}

// The mouse holds number 0 and a finger gets 1, whatever its SDL id is. Two touches, not three,
// are expected because SDL_TOUCH_MOUSEID marks the third press as an echo of the finger.
TEST_F(SdlInputFeedTest, MouseIsTouchZeroAndFingersTakeTheNextNumbers) {
  const InputSystem& in = InputSystem::Of(d);
  PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), 100, 50);
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  // SDL's made-up mouse press for that finger must not become a second pointer.
  SDL_Event fake{};
  fake.type = SDL_MOUSEBUTTONDOWN;
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&fake);
  Step();
  ASSERT_EQ(in.TouchCount(), 2);
  const Touch* mouse = in.FindTouch(0);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->phase, TouchPhase::Began);
  EXPECT_NEAR(mouse->position.x, 100.5f, 0.01f);
  EXPECT_NEAR(mouse->position.y, 50.5f, 0.01f) << "origin at the bottom left";
  const Touch* f = in.FindTouch(1);
  ASSERT_NE(f, nullptr);
  // SDL gives finger positions as fractions of the window from the top left, so 0.25 from the top
  // becomes 0.75 of the height from the bottom. The mouse position above is in pixels, with 0.5
  // added for the pixel's center.
  EXPECT_NEAR(f->position.x, kWidth * 0.5f, 0.01f);
  EXPECT_NEAR(f->position.y, kHeight * 0.75f, 0.01f);

  finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  PushMouse(SDL_MOUSEBUTTONUP, window->Id(), 100, 50);
  Step();
  // An ended touch can still be found during the frame of its release; by the next Step it is
  // gone, which is why the count below is 1.
  EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended) << "released in the frame it came";
  EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Ended);
  finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_NE(in.FindTouch(1), nullptr) << "a freed number is taken again";
}

// Closing only records a request: Step returns as usual and the app can be asked about it
// afterwards.
TEST_F(SdlInputFeedTest, ClosingTheWindowAsksTheGameToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Step();
  EXPECT_TRUE(d.App().QuitRequested());
}

}  // namespace
}  // namespace redline::testing
