#include "garage/SavedCarPaint.h"

#include "core/Device.h"
#include "core/SceneObject.h"
#include "garage/CarPaintManager.h"
#include "garage/CarPaintStore.h"
#include "net/views/NetworkView.h"

namespace redline {

void SavedCarPaint::OnFirstFrame() {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return;
  CarPaintManager* paint = Object().GetComponent<CarPaintManager>();
  if (!paint) return;
  if (auto kept = CarPaintStore::Load(GetDevice().Preferences(), carName)) paint->ChangeColor(*kept);
}

}  // namespace redline
