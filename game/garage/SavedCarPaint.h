#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "render/MeshRenderer.h"

namespace redline {

// Puts on a car, at its first frame, the paint its player kept for it in the garage
// (CarPaintStore). On a networked car only the owner's device acts, through the car's
// CarPaintManager.ChangeColor, so every copy in the room shows it ("RPC_ChangeColor", not
// buffered, as any paint); on a showroom model (no network view) it tints paintablePart
// itself. Placed after the car's other colouring components, so the paint wins over them.
// An unpainted car keeps its colours.
class SavedCarPaint : public Component {
  REDLINE_COMPONENT(SavedCarPaint)
 public:
  static void Describe(TypeBuilder<SavedCarPaint>& t) {
    t.Field("carName", &SavedCarPaint::carName).Field("paintablePart", &SavedCarPaint::paintablePart);
  }

  std::string carName;            // the CarData name the paint is kept under
  Ref<MeshRenderer> paintablePart;  // a showroom model's painted body

  // Puts the kept paint on again (after the garage changed it).
  void ApplyKeptPaint();

  void OnFirstFrame() override { ApplyKeptPaint(); }
};

}  // namespace redline
