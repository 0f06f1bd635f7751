#pragma once

namespace redline {

// Registers the settings screen's and the frame-rate governors' scene types.
void RegisterSettingsTypes();

}  // namespace redline
