#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Color.h"
#include "garage/CarPreviewSpawner.h"
#include "ui/Button.h"

namespace redline {

// The garage's paint swatches. A press paints the selected car in the colour of the swatch's
// own image: the choice is kept for that car (CarPaintStore), the car's SavedCarPaint sends it
// to every copy in the room when the car is spawned for a match, and the selected car's preview
// is shown again in it (so it also follows a selection made since). From the first frame the
// preview shows the paint kept for the selected car.
class GaragePaintUI : public Component {
  REDLINE_COMPONENT(GaragePaintUI)
 public:
  static void Describe(TypeBuilder<GaragePaintUI>& t) {
    t.Field("swatches", &GaragePaintUI::swatches)
        .Field("preview", &GaragePaintUI::preview)
        .Field("paintedPart", &GaragePaintUI::paintedPart);
  }

  std::vector<Ref<Button>> swatches;
  Ref<CarPreviewSpawner> preview;
  std::string paintedPart = "Body";  // the preview model's child whose renderer is tinted

  // Keeps the colour for the selected car and shows it on the preview; without a hub or a
  // selection it logs and changes nothing.
  void PaintSelectedCar(const Color& color);

  void OnFirstFrame() override;

 private:
  void TintPreview(const Color& color);
};

}  // namespace redline
