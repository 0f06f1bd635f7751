#pragma once

namespace redline {

// Why initialisation failed.
enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

// Why a load failed.
enum class AdLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout, Unknown };

// Why a show failed; a failure never follows a started show.
enum class AdShowError {
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Unknown
};

// How a started show ended.
enum class AdShowCompletionState { Skipped, Completed, Unknown };

// Fixed printable names, the same as the enumerators ("NoFill", "Completed"); game logs print
// them, so they never change.
const char* AdResultName(AdInitializationError error);
const char* AdResultName(AdLoadError error);
const char* AdResultName(AdShowError error);
const char* AdResultName(AdShowCompletionState state);

}  // namespace redline
