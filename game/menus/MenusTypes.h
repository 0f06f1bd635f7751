#pragma once

namespace redline {

// Registers the menu components' scene types.
void RegisterMenusTypes();

}  // namespace redline
