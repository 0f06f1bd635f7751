#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Color.h"
#include "render/MeshRenderer.h"

namespace redline {

// Keeps the cars of a room apart by colour when their players did not paint them. The rule,
// the same on every device: the room's players are ranked by actor number; the first keeps
// the car's own colour, the k-th (k >= 1) takes palette entry k - 1 (wrapping). The palette
// holds none of the shipped cars' own colours, so two cars never share one while a room holds
// no more players than palette entries plus one. A paint colour sent later wins.
class DistinctCarColour : public Component {
  REDLINE_COMPONENT(DistinctCarColour)
 public:
  static void Describe(TypeBuilder<DistinctCarColour>& t) {
    t.Field("body", &DistinctCarColour::body).Field("palette", &DistinctCarColour::palette);
  }

  Ref<MeshRenderer> body;
  std::vector<Color> palette{
      {0.20f, 0.70f, 0.25f, 1.0f},  // green
      {0.95f, 0.50f, 0.10f, 1.0f},  // orange
      {0.55f, 0.25f, 0.75f, 1.0f},  // purple
      {0.15f, 0.75f, 0.80f, 1.0f},  // teal
      {0.95f, 0.45f, 0.70f, 1.0f},  // pink
      {0.12f, 0.12f, 0.14f, 1.0f},  // black
      {0.60f, 0.45f, 0.30f, 1.0f},  // bronze
  };

  void OnFirstFrame() override;
};

}  // namespace redline
