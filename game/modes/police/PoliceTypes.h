#pragma once

namespace redline {

// Registers the police chase's scene types.
void RegisterPoliceTypes();

}  // namespace redline
