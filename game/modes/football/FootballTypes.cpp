/*
 * Hands the football mode's component classes to the single global TypeRegistry, one Add call per
 * class, so a further component would need its own line in the function.
 */
#include "football/FootballTypes.h"

#include "core/TypeRegistry.h"
#include "football/BallNetwork.h"
#include "football/BallTracker.h"
#include "football/CarSpawnerfoot.h"
#include "football/CarTeam.h"
#include "football/GameManager.h"
#include "football/GoalTrigger.h"
#include "football/UIManager.h"

namespace redline {

void RegisterFootballTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<BallNetwork>();
  r.Add<BallTracker>();
  r.Add<CarSpawnerfoot>();
  r.Add<CarTeam>();
  r.Add<GameManager>();
  r.Add<GoalTrigger>();
  r.Add<UIManager>();
}

}  // namespace redline
