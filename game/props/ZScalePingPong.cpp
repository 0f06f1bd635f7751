/*
 * Derives the Z scale from the clock on each frame instead of adding up steps.
 */
#include "props/ZScalePingPong.h"

#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"

namespace redline {

void ZScalePingPong::OnFirstFrame() { originalScale = GetTransform().LocalScale(); }

void ZScalePingPong::OnFrame() {
  // With the defaults, one second gives PingPong(2, 1.5) = 1, so z is 1.5.
  const float z = minZ + MathUtil::PingPong(Time::SinceStart() * speed, maxZ - minZ);
  GetTransform().SetLocalScale({originalScale.x, originalScale.y, z});
}

}  // namespace redline
