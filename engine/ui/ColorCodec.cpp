/*
 * Reads a colour from hex text or a number array and reports other shapes through the load
 * context.
 */
#include "ui/ColorCodec.h"

#include <nlohmann/json.hpp>

#include "core/Reflection.h"
#include "core/math/Color32.h"

namespace redline {

void ReadJsonValue(const nlohmann::json& v, Color& out, LoadContext& ctx) {
  if (v.is_string()) {
    const auto c = Color32::ParseHex(v.get<std::string>());
    if (!c) ctx.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    out = c->ToColor();
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail("expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
  // Alpha starts at 1, so [1, 0.5, 0] loads as (1, 0.5, 0, 1).
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < v.size(); ++i) ReadJsonValue(v[i], c[i], ctx);
  out = {c[0], c[1], c[2], c[3]};
}

}  // namespace redline
