#pragma once

namespace redline {

// Adds the audio library's scene types to the type registry.
void RegisterAudioTypes();

}  // namespace redline
