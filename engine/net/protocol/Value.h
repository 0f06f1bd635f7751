#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/NetQuaternion.h"
#include "net/protocol/NetVector3.h"

namespace redline {

class Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// One typed value of the multiplayer wire: call arguments, stream entries, event content and
// custom properties. The type is part of the value, so int32 7 and int64 7 are different values
// (random-join filters compare typed).
class Value {
 public:
  enum class Type : uint8_t { Null, Bool, Int32, Int64, Float32, Float64, String, Vector3, Quaternion, Array, Map };

  Value() = default;
  Value(bool v) : data(v) {}
  Value(int32_t v) : data(v) {}
  Value(int64_t v) : data(v) {}
  Value(float v) : data(v) {}
  Value(double v) : data(v) {}
  Value(const char* v) : data(std::string(v)) {}
  Value(std::string v) : data(std::move(v)) {}
  Value(NetVector3 v) : data(v) {}
  Value(NetQuaternion v) : data(v) {}
  Value(ValueArray v) : data(std::move(v)) {}
  Value(ValueMap v) : data(std::move(v)) {}

  Type GetType() const { return static_cast<Type>(data.index()); }
  bool IsNull() const { return GetType() == Type::Null; }

  // Typed access; the caller checks GetType first (a wrong type throws std::bad_variant_access).
  bool AsBool() const { return std::get<bool>(data); }
  int32_t AsInt32() const { return std::get<int32_t>(data); }
  int64_t AsInt64() const { return std::get<int64_t>(data); }
  float AsFloat32() const { return std::get<float>(data); }
  double AsFloat64() const { return std::get<double>(data); }
  const std::string& AsString() const { return std::get<std::string>(data); }
  NetVector3 AsVector3() const { return std::get<NetVector3>(data); }
  NetQuaternion AsQuaternion() const { return std::get<NetQuaternion>(data); }
  const ValueArray& AsArray() const { return std::get<ValueArray>(data); }
  const ValueMap& AsMap() const { return std::get<ValueMap>(data); }

  // False when any float inside (vector and quaternion parts included) is NaN or infinite.
  bool IsFinite() const;

  bool operator==(const Value& other) const { return data == other.data; }

 private:
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, NetVector3, NetQuaternion,
               ValueArray, ValueMap>
      data;
};

}  // namespace redline
