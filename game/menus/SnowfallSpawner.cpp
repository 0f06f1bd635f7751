/*
 * Accumulates frame time and spawns a flake when the interval is reached. Each flake gets a
 * SnowballFall that moves and removes it, while the list here holds handles, oldest first, to cap
 * the number.
 */
#include "menus/SnowfallSpawner.h"

#include "core/Device.h"
#include "core/Objects.h"
#include "core/Random.h"
#include "core/Time.h"
#include "menus/SnowballFall.h"

namespace redline {

void SnowfallSpawner::OnFrame() {
  timer += Time::FrameTime();
  if (timer >= spawnInterval) {
    SpawnSnowball();
    // Time past the interval is dropped: at 0.3 seconds with 0.04 second frames, a flake comes
    // about every 0.32.
    timer = 0.0f;
  }
}

void SnowfallSpawner::SpawnSnowball() {
  if (static_cast<int>(activeSnowballs.size()) >= maxSnowballs) {
    // The flake may have destroyed itself already, but its entry counts towards the cap until
    // erased here.
    if (SceneObject* oldest = activeSnowballs.front().Get()) Objects::Destroy(*oldest);
    activeSnowballs.erase(activeSnowballs.begin());
  }
  ScreenRect& canvas = *canvasRect;
  SceneObject& flake = Objects::Instantiate(snowballPrefab.name, &canvas.Object());
  ScreenRect* placed = flake.GetComponent<ScreenRect>();
  if (!placed) {
    // A flake that cannot be placed on the canvas would only pile up there.
    Objects::Destroy(flake);
    GetDevice().Logs().Error("[SnowfallSpawner] The flake template " + snowballPrefab.name + " has no ScreenRect.");
    return;
  }
  ScreenRect& rect = *placed;
  const Vector2 size = canvas.Size();
  rect.SetAnchoredPosition({Random::Range(0.0f, size.x), size.y + kStartAbove});
  const float scale = Random::Range(minScale, maxScale);
  rect.SetLocalScale({scale, scale, 1.0f});
  flake.AddComponent<SnowballFall>().Setup(Random::Range(minFallSpeed, maxFallSpeed));
  activeSnowballs.push_back(flake.Handle());
}

}  // namespace redline
