#pragma once

#include <vector>

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/ScreenRect.h"

namespace redline {

// Snowfall on a menu canvas: every spawnInterval seconds of game time a flake (a copy of
// snowballPrefab) starts just above the canvas at a random x, with a random scale and fall
// speed. It keeps the three newest: the fourth replaces the oldest.
class SnowfallSpawner : public Component {
  REDLINE_COMPONENT(SnowfallSpawner)
 public:
  static void Describe(TypeBuilder<SnowfallSpawner>& t) {
    t.Field("canvasRect", &SnowfallSpawner::canvasRect)
        .Field("snowballPrefab", &SnowfallSpawner::snowballPrefab)
        .Field("spawnInterval", &SnowfallSpawner::spawnInterval)
        .Field("minFallSpeed", &SnowfallSpawner::minFallSpeed)
        .Field("maxFallSpeed", &SnowfallSpawner::maxFallSpeed)
        .Field("minScale", &SnowfallSpawner::minScale)
        .Field("maxScale", &SnowfallSpawner::maxScale);
  }

  static constexpr float kStartAbove = 50.0f;

  Ref<ScreenRect> canvasRect;
  TemplateRef snowballPrefab;  // must carry a ScreenRect
  float spawnInterval = 0.3f;
  float minFallSpeed = 100.0f;
  float maxFallSpeed = 300.0f;
  float minScale = 0.5f;
  float maxScale = 1.2f;

  // The flakes made, oldest first; those that fell out already test as none.
  const std::vector<Ref<SceneObject>>& ActiveSnowballs() const { return activeSnowballs; }

  void OnFrame() override;

 private:
  void SpawnSnowball();

  float timer = 0.0f;
  std::vector<Ref<SceneObject>> activeSnowballs;
  int maxSnowballs = 3;
};

}  // namespace redline
