/*
 * Decides ownership through the collider's network view, counting a collider without one as owned
 * here.
 */
#include "garage/LocalOwnership.h"

#include "net/views/NetworkView.h"
#include "physics/Collider.h"

namespace redline {

bool LocalOwnership::IsOwnedHere(const Collider& collider) {
  const NetworkView* view = NetworkView::Of(collider);
  return view == nullptr || view->IsMine();
}

}  // namespace redline
