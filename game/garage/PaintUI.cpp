/*
 * Shows the paint panel for one bound car and passes it the chosen colour. The instance lives in a
 * device slot that OnCreated fills, so Instance finds this panel only after that.
 */
#include "garage/PaintUI.h"

#include "core/Device.h"
#include "garage/CarPaintManager.h"

namespace redline {

PaintUI* PaintUI::Instance() { return Device::Current().Slot<InstanceSlot>().instance.Get(); }

void PaintUI::OnCreated() {
  GetDevice().Slot<InstanceSlot>().instance = Self<PaintUI>();
  EnableUI(false);
}

void PaintUI::EnableUI(bool enable) {
  if (SceneObject* p = panel.Get()) p->SetActive(enable);
}

void PaintUI::OpenPaintMenu(CarPaintManager& car) {
  playerCarPaint_ = Ref<CarPaintManager>::FromRaw(&car);
  EnableUI(true);
}

void PaintUI::ClosePaintMenu() { EnableUI(false); }

void PaintUI::OnColorButtonClicked(const Color& color) {
  // The car may be gone by now; the panel then just closes.
  if (CarPaintManager* car = playerCarPaint_.Get()) car->ChangeColor(color);
  EnableUI(false);
}

CarPaintManager* PaintUI::PlayerCarPaint() const { return playerCarPaint_.Get(); }

}  // namespace redline
