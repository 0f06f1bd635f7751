#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/math/Color.h"

namespace redline {

class CarPaintManager;

// The paint panel of a match scene (the one created last is the Instance): a paint trigger
// binds the local car and shows it; a colour choice paints the bound car and hides it.
class PaintUI : public Component {
  REDLINE_COMPONENT(PaintUI)
 public:
  static void Describe(TypeBuilder<PaintUI>& t) {
    t.Field("panel", &PaintUI::panel)
        .Method("ClosePaintMenu", &PaintUI::ClosePaintMenu)
        .Method("EnableUI", &PaintUI::EnableUI);
  }

  struct InstanceSlot {
    Ref<PaintUI> instance;
  };
  static PaintUI* Instance();

  Ref<SceneObject> panel;

  void OpenPaintMenu(CarPaintManager& car);
  void ClosePaintMenu();
  void EnableUI(bool enable);
  void OnColorButtonClicked(const Color& color);

  CarPaintManager* PlayerCarPaint() const;

  void OnCreated() override;

 private:
  Ref<CarPaintManager> playerCarPaint_;
};

}  // namespace redline
