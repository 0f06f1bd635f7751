#pragma once

#include <string>

#include "core/Component.h"

namespace redline {

// On a networked car, beside its CarPaintManager: on the owner's device, at the car's first
// frame, sends the paint its player kept for this car in the garage (CarPaintStore) through
// CarPaintManager.ChangeColor, so every copy in the room shows it ("RPC_ChangeColor", not
// buffered, as any paint). Placed after the car's other colouring components, so the paint
// wins over them on the owner's copy as it does on the others. Copies and unpainted cars do
// nothing.
class SavedCarPaint : public Component {
  REDLINE_COMPONENT(SavedCarPaint)
 public:
  static void Describe(TypeBuilder<SavedCarPaint>& t) { t.Field("carName", &SavedCarPaint::carName); }

  std::string carName;  // the CarData name the paint is kept under

  void OnFirstFrame() override;
};

}  // namespace redline
