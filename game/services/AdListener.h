#pragma once

#include "ads/AdLoadListener.h"
#include "ads/AdShowListener.h"

namespace redline {

// The game's ad listener: the load and show groups, in slot order OnAdLoaded,
// OnAdFailedToLoad, OnAdShowFailure, OnAdShowStart, OnAdShowClick, OnAdShowComplete. Every ad
// user implements it; the component that starts the toolkit adds AdInitializationListener.
class AdListener : public AdLoadListener, public AdShowListener {};

}  // namespace redline
