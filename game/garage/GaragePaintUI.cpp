#include "garage/GaragePaintUI.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/SceneObject.h"
#include "garage/CarManager.h"
#include "garage/CarPaintStore.h"
#include "render/MeshRenderer.h"
#include "ui/Image.h"

namespace redline {

void GaragePaintUI::OnFirstFrame() {
  for (const Ref<Button>& swatch : swatches) {
    Button* button = swatch.Get();
    if (!button) continue;
    Ref<Button> handle = swatch;
    button->onClick.AddListener(*this, [this, handle] {
      if (const Image* image = handle->Object().GetComponent<Image>()) PaintSelectedCar(image->GetColor());
    });
  }
  CarManager* hub = CarManager::Instance();
  const AssetRef<CarData> car = hub ? hub->GetSelectedCar() : AssetRef<CarData>{};
  if (!car) return;
  if (auto kept = CarPaintStore::Load(GetDevice().Preferences(), car->carName)) TintPreview(*kept);
}

void GaragePaintUI::PaintSelectedCar(const Color& color) {
  CarManager* hub = CarManager::Instance();
  const AssetRef<CarData> car = hub ? hub->GetSelectedCar() : AssetRef<CarData>{};
  if (!car) {
    Log::Error("❌ No selected car to paint!");
    return;
  }
  CarPaintStore::Save(GetDevice().Preferences(), car->carName, color);
  if (CarPreviewSpawner* spawner = preview.Get()) spawner->SpawnSelectedCar();
  TintPreview(color);
}

void GaragePaintUI::TintPreview(const Color& color) {
  CarPreviewSpawner* spawner = preview.Get();
  SceneObject* model = spawner ? spawner->PreviewInstance() : nullptr;
  SceneObject* part = model ? model->FindChild(paintedPart) : nullptr;
  if (MeshRenderer* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr) {
    renderer->SetColor(Color{color.r, color.g, color.b, 1.0f});
  }
}

}  // namespace redline
