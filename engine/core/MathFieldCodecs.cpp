// Scene-file forms of colours, gradients and curves.
#include <cstdlib>

#include "core/Reflection.h"

namespace redline {
namespace {
// Reads the two hex digits starting at the given position and scales them to 0..1: "80" is 128,
// giving 128 / 255, about 0.502.
float HexByte(const std::string& s, std::size_t at, LoadContext& ctx) {
  char* end = nullptr;
  const std::string two = s.substr(at, 2);
  const long v = std::strtol(two.c_str(), &end, 16);
  // strtol stops at the first character it can't use, so both must have been consumed: "1G" stops
  // after the 1 and fails.
  if (end != two.c_str() + 2) ctx.Fail("bad colour '" + s + "'");
  return static_cast<float>(v) / 255.0f;
}
}  // namespace

void ReadJsonValue(const nlohmann::json& v, Color& out, LoadContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Seven characters are '#' and three pairs; nine add an alpha pair. Checking the length first
    // keeps the indexing below in range.
    if (s.size() != 7 && s.size() != 9) ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (s[0] != '#') ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    // "#FF8000" becomes (1, 0.502, 0) with alpha 1, since no alpha pair is given.
    out = {HexByte(s, 1, ctx), HexByte(s, 3, ctx), HexByte(s, 5, ctx), s.size() == 9 ? HexByte(s, 7, ctx) : 1.0f};
    return;
  }
  // Fail never returns, so past this line the size is 3 or 4 and c[i] stays within its four slots.
  if (!v.is_array() || v.size() < 3 || v.size() > 4) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so [r, g, b] is opaque.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) ctx.Fail("expected numbers");
    c[i] = v[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
}

void ReadJsonValue(const nlohmann::json& v, Gradient& out, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected a gradient object");
  // Keys are gathered in locals and the gradient is built after the loop, so the order of "mode"
  // and the key lists in the file doesn't matter.
  std::vector<Gradient::ColorKey> colors;
  std::vector<Gradient::AlphaKey> alphas;
  Gradient::Mode mode = Gradient::Mode::Blend;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // Each Push needs its Pop, or later errors would name the wrong path.
    ctx.Push(it.key());
    const auto& value = it.value();
    if (it.key() == "mode") {
      std::string m;
      ReadJsonValue(value, m, ctx);
      if (m != "blend" && m != "fixed") ctx.Fail("mode is \"blend\" or \"fixed\"");
      mode = m == "fixed" ? Gradient::Mode::Fixed : Gradient::Mode::Blend;
    } else if (it.key() == "colorKeys" || it.key() == "alphaKeys") {
      if (!value.is_array()) ctx.Fail("expected an array");
      const bool isColor = it.key() == "colorKeys";
      for (std::size_t i = 0; i < value.size(); ++i) {
        ctx.Push("[" + std::to_string(i) + "]");
        const auto& k = value[i];
        if (!k.is_object() || !k.contains("time") || !k.contains(isColor ? "color" : "alpha"))
          ctx.Fail(isColor ? "expected {\"color\", \"time\"}" : "expected {\"alpha\", \"time\"}");
        float time = 0;
        ReadJsonValue(k["time"], time, ctx);
        if (isColor) {
          Color c;
          ReadJsonValue(k["color"], c, ctx);
          colors.push_back({c, time});
        } else {
          float a = 1;
          ReadJsonValue(k["alpha"], a, ctx);
          alphas.push_back({a, time});
        }
        ctx.Pop();
      }
    } else {
      // Unknown keys fail the load, so a misspelt name isn't silently ignored.
      ctx.Fail("unknown key '" + it.key() + "'");
    }
    ctx.Pop();
  }
  out = colors.empty() && alphas.empty() ? Gradient() : Gradient(colors, alphas, mode);
  // The default gradient, used when there are no keys at all, hasn't been given the mode, so it is
  // set here for both cases.
  out.SetMode(mode);
}

void ReadJsonValue(const nlohmann::json& v, Curve& out, LoadContext& ctx) {
  if (!v.is_array()) ctx.Fail("expected an array of [time, value, inTangent, outTangent]");
  std::vector<Curve::Keyframe> keys;
  for (std::size_t i = 0; i < v.size(); ++i) {
    ctx.Push("[" + std::to_string(i) + "]");
    const auto& k = v[i];
    if (!k.is_array() || k.size() < 2 || k.size() > 4) ctx.Fail("expected [time, value, inTangent, outTangent]");
    // Tangents left out stay 0: [0.5, 2] becomes the key (0.5, 2, 0, 0).
    float f[4] = {0, 0, 0, 0};
    for (std::size_t j = 0; j < k.size(); ++j) {
      if (!k[j].is_number()) ctx.Fail("expected numbers");
      f[j] = k[j].get<float>();
    }
    keys.emplace_back(f[0], f[1], f[2], f[3]);
    ctx.Pop();
  }
  // Assigned only once every key has been read, so a failed load leaves the old curve in place.
  out = Curve(std::move(keys));
}

}  // namespace redline
