#pragma once

#include <string>

#include "ads/AdResults.h"

namespace redline {

// Told how a show request goes: either one failure, or a start, any clicks, then one
// completion.
class AdShowListener {
 public:
  virtual ~AdShowListener() = default;
  virtual void OnAdShowFailure(const std::string& placement, AdShowError error, const std::string& message) = 0;
  virtual void OnAdShowStart(const std::string& placement) = 0;
  virtual void OnAdShowClick(const std::string& placement) = 0;
  virtual void OnAdShowComplete(const std::string& placement, AdShowCompletionState state) = 0;
};

}  // namespace redline
