#pragma once

namespace redline {

// How a spatial sound fades with the listener's distance beyond its minimum distance.
// Logarithmic: min / distance (an inverse-distance law); linear: to silence at the maximum.
enum class AudioRolloff { Logarithmic = 0, Linear = 1 };

}  // namespace redline
