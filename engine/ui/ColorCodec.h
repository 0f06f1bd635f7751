#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/math/Color.h"

namespace redline {

class LoadContext;

// A colour in scene data: [r, g, b], [r, g, b, a] (0..1) or a hex text "#RRGGBB[AA]".
void ReadJsonValue(const nlohmann::json& value, Color& out, LoadContext& ctx);

}  // namespace redline
