/*
 * Passes the entering car to the paint panel, but only when its network view is local and it has a
 * paint manager; without a panel instance nothing happens.
 */
#include "garage/PaintTrigger.h"

#include "core/SceneObject.h"
#include "garage/CarPaintManager.h"
#include "garage/PaintUI.h"
#include "net/views/NetworkView.h"
#include "physics/Collider.h"

namespace redline {

void PaintTrigger::OnTriggerEnter(Collider& other) {
  SceneObject& entering = other.Object();
  const NetworkView* view = entering.GetComponent<NetworkView>();
  if (!view || !view->IsMine()) return;
  CarPaintManager* car = entering.GetComponent<CarPaintManager>();
  if (!car) return;
  if (PaintUI* ui = PaintUI::Instance()) ui->OpenPaintMenu(*car);
}

}  // namespace redline
