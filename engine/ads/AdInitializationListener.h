#pragma once

#include <string>

#include "ads/AdResults.h"

namespace redline {

// Told once how an initialise request ended.
class AdInitializationListener {
 public:
  virtual ~AdInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

}  // namespace redline
