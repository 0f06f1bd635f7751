#pragma once

namespace redline {

// Registers the scene types of every library, once; scene files can name any of them after.
void RegisterAllTypes();

}  // namespace redline
