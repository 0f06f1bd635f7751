#pragma once

namespace redline {

// Where a touch is in its life during one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

}  // namespace redline
