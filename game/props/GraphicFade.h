#pragma once

#include "core/Ref.h"
#include "core/Routine.h"
#include "ui/Graphic.h"

namespace redline {

// Alpha fades of a UI picture or label, shared by the trigger texts and pictures.
namespace GraphicFade {

// The graphic's alpha, its red, green and blue kept.
void SetAlpha(Graphic& graphic, float alpha);

// Fades the alpha from `from` to `to` over `duration` seconds of game time, once a frame
// (from + elapsed / duration of the way), and ends on `to`; a duration of 0 or less sets `to`
// at once. Start it on the component that owns the fade; it stands still at time scale 0.
Routine Run(Ref<Graphic> graphic, float from, float to, float duration);

}  // namespace GraphicFade
}  // namespace redline
