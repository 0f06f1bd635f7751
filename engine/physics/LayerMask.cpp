/*
 * Reads a layer mask from scene JSON, either as the bits themselves or as a list of layer numbers.
 */
#include "physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include "core/Reflection.h"

namespace redline {

void ReadJsonValue(const nlohmann::json& v, LayerMask& out, LoadContext& ctx) {
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    // -1 is the usual way to write "everything".
    if (n < -1 || n > static_cast<std::int64_t>(LayerMask::kAll)) ctx.Fail("layer mask out of range");
    out.bits = n == -1 ? LayerMask::kAll : static_cast<std::uint32_t>(n);
    return;
  }
  if (!v.is_array()) ctx.Fail("expected a layer mask: an integer or a list of layers");
  out.bits = 0;
  for (const auto& layer : v) {
    if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
      ctx.Fail("layers are integers 0 to 31");
    // The list [0, 3] gives 1 | 8 = 9; a repeated layer changes nothing. The unsigned 1 lets layer
    // 31 use the top bit.
    out.bits |= 1u << layer.get<int>();
  }
}

}  // namespace redline
