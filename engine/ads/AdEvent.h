#pragma once

#include <cstdint>
#include <string>

#include "ads/AdResults.h"

namespace redline {

// One answer of the provider to a request, for the toolkit to hand to that request's
// listener. Only the fields of its kind are meaningful.
struct AdEvent {
  enum class Kind {
    InitializationComplete,
    InitializationFailed,
    Loaded,
    LoadFailed,
    ShowFailure,
    ShowStart,
    ShowClick,
    ShowComplete
  };

  std::uint64_t request = 0;
  Kind kind = Kind::InitializationComplete;
  std::string placement = {};
  AdInitializationError initializationError = AdInitializationError::Unknown;
  AdLoadError loadError = AdLoadError::Unknown;
  AdShowError showError = AdShowError::Unknown;
  AdShowCompletionState completionState = AdShowCompletionState::Unknown;
  std::string message = {};

  // The last answer its request gets.
  bool IsFinal() const { return kind != Kind::ShowStart && kind != Kind::ShowClick; }
};

}  // namespace redline
