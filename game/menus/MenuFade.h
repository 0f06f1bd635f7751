#pragma once

#include <functional>

namespace redline {

class Graphic;
class PanelGroup;

// The alpha fades of the menus: a value taken from `from` to `to` over `duration` seconds of
// game time, written once a frame and ending on `to` exactly. A routine steps one in its own
// body, so a sequence of fades and waits loses no frame between them:
//   for (MenuFade::Fade fade(write, 0, 1, seconds, order); fade.Next();) co_await NextFrame{};
// At time scale 0 the frame time is 0 and the fade stands still.
namespace MenuFade {

// Writing first shows the start value on the first frame and adds each frame's time after
// waiting for it; advancing first adds the frame's time, then writes, so it is a frame ahead.
enum class Order { WriteThenAdvance, AdvanceThenWrite };

using AlphaWriter = std::function<void(float)>;

class Fade {
 public:
  Fade(AlphaWriter write, float from, float to, float duration, Order order);
  // Writes this frame's alpha. True while the fade goes on (wait a frame and call again);
  // false once it has written `to`. A duration of 0 or less writes `to` at the first call.
  bool Next();

 private:
  AlphaWriter write_;
  float from_, to_, duration_;
  Order order_;
  float elapsed_ = 0.0f;
  bool first_ = true;
};

// The graphic's colour with only its alpha replaced.
void SetAlpha(Graphic& graphic, float alpha);

// Writers that reach the target through a weak handle, so a destroyed one is a missing reference.
AlphaWriter GraphicAlpha(Graphic& graphic);
AlphaWriter GroupAlpha(PanelGroup& group);

}  // namespace MenuFade
}  // namespace redline
