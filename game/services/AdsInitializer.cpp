/*
 * Makes one start request and does not track its outcome.
 */
#include "services/AdsInitializer.h"

#include "ads/AdToolkit.h"

namespace redline {

void AdsInitializer::OnFirstFrame() { AdToolkit::Of(GetDevice()).Initialize(gameId, testMode); }

}  // namespace redline
