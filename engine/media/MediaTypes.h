#pragma once

namespace redline {

// Adds the media library's scene types (the video player) to the type registry.
void RegisterMediaTypes();

}  // namespace redline
