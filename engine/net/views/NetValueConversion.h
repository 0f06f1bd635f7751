/*
 * Maps C++ types to wire value types at compile time and converts between the two. TypeOf gives
 * the tag for a type, Matches compares it with the tag a value carries, and FromValue then unpacks
 * without checking again, so Matches has to come first, as in NetworkStream::ReceiveNext. Vectors
 * and quaternions are copied field by field to and from their net counterparts.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/protocol/Value.h"

// Engine values to wire values and back, for remote-call arguments and stream entries.
namespace redline::netvalue {

// The match is exact, with no widening: int32_t is in the list, int16_t is not and has to be cast
// by the caller.
template <class T>
inline constexpr bool kSupported =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, ValueArray> || std::is_same_v<T, ValueMap> ||
    std::is_same_v<T, Value>;

// The wire type a C++ parameter of type T expects; Null for Value (any type).
template <class T>
constexpr Value::Type TypeOf() {
  // Without this an unlisted type would reach the last branch and come out as Null, which Matches
  // takes to mean that any value will do.
  static_assert(kSupported<T>, "unsupported network value type");
  if constexpr (std::is_same_v<T, bool>) return Value::Type::Bool;
  else if constexpr (std::is_same_v<T, int32_t>) return Value::Type::Int32;
  else if constexpr (std::is_same_v<T, int64_t>) return Value::Type::Int64;
  else if constexpr (std::is_same_v<T, float>) return Value::Type::Float32;
  else if constexpr (std::is_same_v<T, double>) return Value::Type::Float64;
  else if constexpr (std::is_same_v<T, std::string>) return Value::Type::String;
  else if constexpr (std::is_same_v<T, Vector3>) return Value::Type::Vector3;
  else if constexpr (std::is_same_v<T, Quaternion>) return Value::Type::Quaternion;
  else if constexpr (std::is_same_v<T, ValueArray>) return Value::Type::Array;
  else if constexpr (std::is_same_v<T, ValueMap>) return Value::Type::Map;
  else return Value::Type::Null;
}

inline Value ToValue(const Vector3& v) { return Value(NetVector3{v.x, v.y, v.z}); }
inline Value ToValue(const Quaternion& q) { return Value(NetQuaternion{q.x, q.y, q.z, q.w}); }
// The text is copied into a std::string, so s must be a terminated string and not null.
inline Value ToValue(const char* s) { return Value(std::string(s)); }
template <class T>
  requires std::is_constructible_v<Value, T>
Value ToValue(const T& v) {
  return Value(v);
}

// The caller has checked the type (TypeOf<T>() == value.GetType(), or T is Value).
template <class T>
T FromValue(const Value& value) {
  if constexpr (std::is_same_v<T, bool>) return value.AsBool();
  else if constexpr (std::is_same_v<T, int32_t>) return value.AsInt32();
  else if constexpr (std::is_same_v<T, int64_t>) return value.AsInt64();
  else if constexpr (std::is_same_v<T, float>) return value.AsFloat32();
  else if constexpr (std::is_same_v<T, double>) return value.AsFloat64();
  else if constexpr (std::is_same_v<T, std::string>) return value.AsString();
  else if constexpr (std::is_same_v<T, Vector3>) {
    NetVector3 v = value.AsVector3();
    return Vector3{v.x, v.y, v.z};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    NetQuaternion q = value.AsQuaternion();
    return Quaternion{q.x, q.y, q.z, q.w};
  } else if constexpr (std::is_same_v<T, ValueArray>) return value.AsArray();
  else if constexpr (std::is_same_v<T, ValueMap>) return value.AsMap();
  else return value;
}

// Number types do not stand in for each other: a Float64 value does not match float, nor an Int32
// value int64_t.
template <class T>
bool Matches(const Value& value) {
  return TypeOf<T>() == Value::Type::Null ? true : value.GetType() == TypeOf<T>();
}

}  // namespace redline::netvalue
