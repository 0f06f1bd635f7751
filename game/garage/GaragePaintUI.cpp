/*
 * Connects each swatch button to painting the selected car, storing the colour before refreshing
 * what is on screen.
 */
#include "garage/GaragePaintUI.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "garage/CarManager.h"
#include "garage/CarPaintStore.h"
#include "garage/SavedCarPaint.h"
#include "ui/Image.h"

namespace redline {

void GaragePaintUI::OnFirstFrame() {
  for (const Ref<Button>& swatch : swatches) {
    Button* button = swatch.Get();
    if (!button) continue;
    // The swatch is captured by value because the loop's reference is gone by the time of a click;
    // its image colour is read at that click.
    button->onClick.AddListener(*this, [this, swatch] {
      if (const Image* image = swatch->Object().GetComponent<Image>()) PaintSelectedCar(image->GetColor());
    });
  }
}

void GaragePaintUI::PaintSelectedCar(const Color& color) {
  CarManager* hub = CarManager::Instance();
  const AssetRef<CarData> car = hub ? hub->GetSelectedCar() : AssetRef<CarData>{};
  if (!car) {
    Log::Error("❌ No selected car to paint!");
    return;
  }
  // Saving comes first so that the respawned preview and ApplyKeptPaint work from the new colour.
  CarPaintStore::Save(GetDevice().Preferences(), car->carName, color);
  if (CarPreviewSpawner* spawner = preview.Get()) spawner->SpawnSelectedCar();
  for (SavedCarPaint* model : GetDevice().GetWorld().FindComponents<SavedCarPaint>()) {
    if (model->carName == car->carName) model->ApplyKeptPaint();
  }
}

}  // namespace redline
