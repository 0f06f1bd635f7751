/*
 * Turns ad result codes into fixed text through one overload per enum, each returning a string
 * literal that the caller may keep but must not free.
 */
#include "ads/AdResults.h"

namespace redline {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out
// one added later without a name.
const char* AdResultName(AdInitializationError error) {
  switch (error) {
    case AdInitializationError::Unknown: return "Unknown";
    case AdInitializationError::InternalError: return "InternalError";
    case AdInitializationError::InvalidArgument: return "InvalidArgument";
    case AdInitializationError::AdBlockerDetected: return "AdBlockerDetected";
  }
  // Reached only by a value that matches no enumerator, such as an integer 9 cast to the enum.
  return "Unknown";
}

const char* AdResultName(AdLoadError error) {
  switch (error) {
    case AdLoadError::InitializeFailed: return "InitializeFailed";
    case AdLoadError::InternalError: return "InternalError";
    case AdLoadError::InvalidArgument: return "InvalidArgument";
    case AdLoadError::NoFill: return "NoFill";
    case AdLoadError::Timeout: return "Timeout";
    case AdLoadError::Unknown: return "Unknown";
  }
  // A value outside the enum prints the same text as the real Unknown, so a log can't tell the two
  // apart.
  return "Unknown";
}

const char* AdResultName(AdShowError error) {
  switch (error) {
    case AdShowError::NotInitialized: return "NotInitialized";
    case AdShowError::NotReady: return "NotReady";
    case AdShowError::VideoPlayerError: return "VideoPlayerError";
    case AdShowError::InvalidArgument: return "InvalidArgument";
    case AdShowError::NoConnection: return "NoConnection";
    case AdShowError::AlreadyShowing: return "AlreadyShowing";
    case AdShowError::InternalError: return "InternalError";
    case AdShowError::Unknown: return "Unknown";
  }
  return "Unknown";
}

const char* AdResultName(AdShowCompletionState state) {
  switch (state) {
    case AdShowCompletionState::Skipped: return "Skipped";
    case AdShowCompletionState::Completed: return "Completed";
    case AdShowCompletionState::Unknown: return "Unknown";
  }
  return "Unknown";
}

}  // namespace redline
