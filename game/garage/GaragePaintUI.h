#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Color.h"
#include "garage/CarPreviewSpawner.h"
#include "ui/Button.h"

namespace redline {

// The garage's paint swatches. A press paints the selected car in the colour of the swatch's
// own image: the choice is kept for that car (CarPaintStore), the selected car's preview is
// shown again (so it follows a selection made since), and every model of that car in the scene
// takes the paint (their SavedCarPaint), as the car's copies in a match will.
class GaragePaintUI : public Component {
  REDLINE_COMPONENT(GaragePaintUI)
 public:
  static void Describe(TypeBuilder<GaragePaintUI>& t) {
    t.Field("swatches", &GaragePaintUI::swatches).Field("preview", &GaragePaintUI::preview);
  }

  std::vector<Ref<Button>> swatches;
  Ref<CarPreviewSpawner> preview;

  // Without a hub or a selection it logs and changes nothing.
  void PaintSelectedCar(const Color& color);

  void OnFirstFrame() override;
};

}  // namespace redline
