/*
 * Ranks the car's owner among the room's sorted actor numbers and paints the body once, on the
 * first frame.
 */
#include "multiplayer/DistinctCarColour.h"

#include <algorithm>

#include "multiplayer/DeviceRoom.h"
#include "net/views/NetworkView.h"

namespace redline {

void DistinctCarColour::OnFirstFrame() {
  MeshRenderer* renderer = body.Get();
  const NetworkView* view = NetworkView::Of(*this);
  const CurrentRoom* room = DeviceRoom::Client().Room();
  if (!renderer || !view || !room || palette.empty()) return;
  std::vector<int> actors;
  for (const PlayerInfo& p : room->Players()) actors.push_back(p.actor);
  std::sort(actors.begin(), actors.end());
  const auto place = std::find(actors.begin(), actors.end(), view->Owner());
  if (place == actors.end() || place == actors.begin()) return;
  const auto rank = static_cast<std::size_t>(place - actors.begin());
  // With actors 2, 5 and 9, owner 9 has rank 2 and takes entry 1; with seven entries, rank 8 wraps
  // to entry 0.
  renderer->SetColor(palette[(rank - 1) % palette.size()]);
}

}  // namespace redline
