/*
 * Adds the component types of the level props to the global type registry, one call for each type.
 * The helpers SwingStep, GraphicFade and NetworkExtensions don't appear because they are
 * namespaces of functions, not components.
 */
#include "props/PropsTypes.h"

#include "core/TypeRegistry.h"
#include "props/DayNightCycle.h"
#include "props/FadeOnceTrigger.h"
#include "props/FinishTrigger.h"
#include "props/LiftMover.h"
#include "props/MoveBetweenPoints.h"
#include "props/RotateBackAndForth.h"
#include "props/RotateBackAndForthY.h"
#include "props/RotatorObstacle.h"
#include "props/SceneChangeTrigger.h"
#include "props/ShowImageOnTouch.h"
#include "props/SpikeMover.h"
#include "props/TeleportManager.h"
#include "props/TeleportReceiver.h"
#include "props/TeleportTrigger.h"
#include "props/TextTriggerFade.h"
#include "props/TriggerVideoPlayer.h"
#include "props/ZScalePingPong.h"

namespace redline {

void RegisterPropsTypes() {
  auto& r = TypeRegistry::Global();
  // Moving obstacles.
  r.Add<LiftMover>();
  r.Add<MoveBetweenPoints>();
  // This type and the next share SwingStep::Apply and differ in the axis they turn about.
  r.Add<RotateBackAndForth>();
  r.Add<RotateBackAndForthY>();
  r.Add<RotatorObstacle>();
  r.Add<SpikeMover>();
  // Not a continuous mover: it swaps two objects once, on its first frame.
  r.Add<TeleportManager>();
  // Networked triggers.
  r.Add<SceneChangeTrigger>();
  r.Add<TeleportReceiver>();
  r.Add<TeleportTrigger>();
  // Trigger texts and pictures.
  r.Add<FadeOnceTrigger>();
  r.Add<ShowImageOnTouch>();
  r.Add<TextTriggerFade>();
  // Map ambience.
  r.Add<DayNightCycle>();
  // Has no fields or behaviour of its own.
  r.Add<FinishTrigger>();
  r.Add<TriggerVideoPlayer>();
  r.Add<ZScalePingPong>();
}

}  // namespace redline
