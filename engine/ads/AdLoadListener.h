#pragma once

#include <string>

#include "ads/AdResults.h"

namespace redline {

// Told once how a load request ended.
class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;
  virtual void OnAdLoaded(const std::string& placement) = 0;
  virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) = 0;
};

}  // namespace redline
