#pragma once

#include "core/Component.h"

namespace redline {

// Lays out the children of its element top down, each across the element's full width at its
// own height, with `spacing` between them, after every frame. A child that would reach below
// the element's bottom is hidden and one that fits again is shown, so a list filled from data
// (rows made from a template) never spills over what lies under it. Children that are being
// destroyed take no place.
class VerticalStack : public Component {
  REDLINE_COMPONENT(VerticalStack)
 public:
  static void Describe(TypeBuilder<VerticalStack>& t) { t.Field("spacing", &VerticalStack::spacing); }

  float spacing = 4.0f;

  void OnAfterFrame() override;
};

}  // namespace redline
