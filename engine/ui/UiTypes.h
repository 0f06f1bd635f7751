#pragma once

namespace redline {

// Registers the UI library's scene types (canvas, screen rectangles, widgets, panel groups,
// event triggers, labels) with the global type registry. Idempotent.
void RegisterUiTypes();

}  // namespace redline
