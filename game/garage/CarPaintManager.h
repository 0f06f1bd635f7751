#pragma once

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/math/Color.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/RemoteCalls.h"
#include "render/MeshRenderer.h"

namespace redline {

// Tints one renderer of a networked car. A colour change goes to every copy of the car in the
// room as "RPC_ChangeColor" (opaque; neither buffered nor saved), accepted only from the car's
// owner. The owner's copy opens the scene's paint panel on its first frame.
class CarPaintManager : public NetworkedComponent, public RemoteCalls<CarPaintManager> {
  REDLINE_COMPONENT(CarPaintManager)
 public:
  static void Describe(TypeBuilder<CarPaintManager>& t) { t.Field("paintablePart", &CarPaintManager::paintablePart); }
  static void DescribeRemoteCalls(RemoteMethodBuilder<CarPaintManager>& t) {
    t.Add("RPC_ChangeColor", &CarPaintManager::RPC_ChangeColor);
  }

  Ref<MeshRenderer> paintablePart;

  // Sends the colour's red, green and blue to every copy, this one included.
  void ChangeColor(const Color& color);
  const Color& CurrentColor() const { return currentColor_; }

  void OnFirstFrame() override;

 private:
  void RPC_ChangeColor(float r, float g, float b, const NetworkMessageInfo& info);

  Color currentColor_ = Color::White();
};

}  // namespace redline
