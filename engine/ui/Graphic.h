#pragma once

#include "core/Component.h"
#include "core/math/Color.h"
#include "core/Reflection.h"

namespace redline {

// Something drawn in a UI element (an image, a label). Drawn graphics are what pointers hit:
// an enabled graphic with raycastTarget on an active element, unless a panel group above
// lets pointers through.
class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  // The colour with the panel groups' combined alpha applied.
  Color ShownColor() const;
  // Active, enabled and not fully transparent.
  bool IsShown() const;

  Color color = Color::White();
  bool raycastTarget = true;

 protected:
  template <class T>
  static void DescribeGraphic(TypeBuilder<T>& t) {
    t.Field("color", static_cast<Color T::*>(&T::color)).Field("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
  }
};

}  // namespace redline
