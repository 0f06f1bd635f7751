#pragma once

namespace redline {

// Whether a query reports trigger colliders. UseDefault takes the physics world's setting,
// which is Include unless changed.
enum class TriggerMode { UseDefault, Ignore, Include };

}  // namespace redline
