/*
 * Derives the drawn colour and visibility on each call, so panel group changes need no
 * notification.
 */
#include "ui/Graphic.h"

#include "core/SceneObject.h"
#include "ui/PanelGroup.h"

namespace redline {

Color Graphic::ShownColor() const { return color.WithAlpha(color.a * PanelGroup::EffectiveAlpha(Object())); }

bool Graphic::IsShown() const { return IsActiveAndEnabled() && ShownColor().a > 0.0f; }

}  // namespace redline
