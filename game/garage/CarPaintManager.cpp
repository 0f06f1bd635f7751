/*
 * ChangeColor changes nothing itself: the tint is applied in RPC_ChangeColor, so the calling copy
 * and the remote ones take the same path.
 */
#include "garage/CarPaintManager.h"

#include "garage/PaintUI.h"
#include "net/views/NetworkView.h"

namespace redline {

void CarPaintManager::OnFirstFrame() {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || !view->IsMine()) return;
  if (PaintUI* ui = PaintUI::Instance()) ui->EnableUI(true);
}

void CarPaintManager::ChangeColor(const Color& color) {
  if (NetworkView* view = NetworkView::Of(*this)) view->Call("RPC_ChangeColor", RemoteTarget::All, color.r, color.g, color.b);
}

void CarPaintManager::RPC_ChangeColor(float r, float g, float b, const NetworkMessageInfo& info) {
  // Only the car's owner paints it; any member could call through the view otherwise.
  const NetworkView* view = NetworkView::Of(*this);
  // Sender 0 is refused on its own, so it cannot pass by matching a view whose owner is also 0.
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  currentColor_ = Color{r, g, b, 1.0f};
  if (MeshRenderer* part = paintablePart.Get()) part->SetColor(currentColor_);
}

}  // namespace redline
