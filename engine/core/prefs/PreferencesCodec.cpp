/*
 * Converts a preference map to JSON text and back. Encoding wraps each value in a one-member
 * object named after its type, and decoding uses that name to pick the check the value must pass.
 * Decoding is all or nothing: a wrong format number, a missing values object or one bad entry
 * yields a problem message and no map.
 */
#include "core/prefs/PreferencesCodec.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace redline {

namespace {

using Json = nlohmann::json;

constexpr int formatVersion = 1;

std::string FloatBits(float value) {
  // Eight hex digits plus the terminating null. Zero padding keeps the length fixed, which
  // FloatFromBits relies on: 1.0f becomes "3f800000".
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  return text;
}

std::optional<float> FloatFromBits(const Json& entry) {
  if (!entry.is_string()) return std::nullopt;
  const auto& text = entry.get_ref<const std::string&>();
  if (text.size() != 8) return std::nullopt;
  std::uint32_t bits = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so "3f80zz00" would
  // pass as 3f80 without the end check.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return std::bit_cast<float>(bits);
}

std::optional<std::int32_t> Int32(const Json& entry) {
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  // Unsigned must be tested first, because is_number_integer is also true for unsigned numbers.
  // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
  if (entry.is_number_unsigned()) {
    auto value = entry.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(max)) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  if (entry.is_number_integer()) {
    auto value = entry.get<std::int64_t>();
    if (value < min || value > max) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  return std::nullopt;
}

std::optional<PreferenceValue> DecodeEntry(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  auto only = entry.begin();
  const std::string& type = only.key();
  const Json& value = only.value();
  if (type == "int") {
    if (auto number = Int32(value)) return *number;
  } else if (type == "float") {
    if (auto number = FloatFromBits(value)) return *number;
  } else if (type == "string") {
    if (value.is_string()) return value.get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

std::string PreferencesCodec::Encode(const PreferenceMap& values) {
  // Starting from an explicit object makes an empty map write {}. A default Json would write null,
  // which Decode refuses.
  Json entries = Json::object();
  for (const auto& [key, value] : values) {
    entries[key] = std::visit(
        [](const auto& v) -> Json {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>) return {{"int", v}};
          else if constexpr (std::is_same_v<T, float>) return {{"float", FloatBits(v)}};
          else return {{"string", v}};
        },
        value);
  }
  Json file = {{"format", formatVersion}, {"values", std::move(entries)}};
  // The replace handler matters because dump throws on invalid UTF-8 by default.
  return file.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

PreferencesCodec::Decoded PreferencesCodec::Decode(std::string_view text) {
  Json file;
  try {
    file = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // The exception's text quotes the bytes around the fault; only the offset is safe to give.
    return {std::nullopt, "not valid JSON at byte " + std::to_string(error.byte)};
  }
  if (!file.is_object()) return {std::nullopt, "not a JSON object"};
  auto format = file.find("format");
  // The integer test comes before get, so a string here is reported as an unknown format instead
  // of throwing, and 1.0 is refused too.
  if (format == file.end() || !format->is_number_integer() || format->get<std::int64_t>() != formatVersion) {
    return {std::nullopt, "unknown format"};
  }
  auto entries = file.find("values");
  if (entries == file.end() || !entries->is_object()) return {std::nullopt, "no values object"};

  PreferenceMap values;
  for (const auto& [key, entry] : entries->items()) {
    auto value = DecodeEntry(entry);
    if (!value) return {std::nullopt, "an entry is not a typed int, float or string"};
    values.emplace(key, std::move(*value));
  }
  return {std::move(values), {}};
}

}  // namespace redline
