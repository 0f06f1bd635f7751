/*
 * Loads the paint kept under carName and applies it by one of two routes, depending on whether the
 * car has a network view.
 */
#include "garage/SavedCarPaint.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "garage/CarPaintManager.h"
#include "garage/CarPaintStore.h"
#include "net/views/NetworkView.h"

namespace redline {

void SavedCarPaint::ApplyKeptPaint() {
  const auto kept = CarPaintStore::Load(GetDevice().Preferences(), carName);
  if (!kept) return;
  if (const NetworkView* view = NetworkView::Of(*this)) {
    if (!view->IsMine()) return;
    if (CarPaintManager* paint = Object().GetComponent<CarPaintManager>()) paint->ChangeColor(*kept);
    // A networked car stops here even without a CarPaintManager, so paintablePart is never tinted
    // directly.
    return;
  }
  if (MeshRenderer* part = paintablePart.Get()) part->SetColor(*kept);
}

}  // namespace redline
