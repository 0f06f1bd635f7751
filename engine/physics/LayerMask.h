#pragma once

#include <cstdint>
#include <initializer_list>

#include <nlohmann/json_fwd.hpp>

namespace redline {

class LoadContext;

// 32 bits, bit i = layer i. Scene data writes it as an integer or as a list of layer numbers.
struct LayerMask {
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

  std::uint32_t bits = 0;

  static constexpr LayerMask All() { return {kAll}; }
  static constexpr LayerMask None() { return {0}; }
  static LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.bits |= 1u << l;
    return m;
  }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

void ReadJsonValue(const nlohmann::json& value, LayerMask& out, LoadContext& ctx);

}  // namespace redline
