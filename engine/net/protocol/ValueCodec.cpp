/*
 * Turns values into tagged bytes and back by mutual recursion: the value functions handle scalars
 * and hand containers to the array and map functions, which call back for each element. Writer and
 * reader must agree on field order and tag numbers. A failed read returns false up through every
 * level and may leave a container partly filled, so its result counts only on true.
 */
#include "net/protocol/ValueCodec.h"

#include "net/protocol/WireLimits.h"

namespace redline {

void ValueCodec::Write(ByteWriter& out, const Value& value) {
  // The tag is the enum's position, which is also the variant's index in Value, so reordering
  // either changes the wire format.
  out.U8(static_cast<uint8_t>(value.GetType()));
  switch (value.GetType()) {
    case Value::Type::Null:
      break;
    case Value::Type::Bool:
      out.U8(value.AsBool() ? 1 : 0);
      break;
    case Value::Type::Int32:
      out.I32(value.AsInt32());
      break;
    case Value::Type::Int64:
      out.I64(value.AsInt64());
      break;
    case Value::Type::Float32:
      out.F32(value.AsFloat32());
      break;
    case Value::Type::Float64:
      out.F64(value.AsFloat64());
      break;
    case Value::Type::String:
      out.String(value.AsString());
      break;
    case Value::Type::Vector3: {
      NetVector3 v = value.AsVector3();
      out.F32(v.x);
      out.F32(v.y);
      out.F32(v.z);
      break;
    }
    case Value::Type::Quaternion: {
      NetQuaternion q = value.AsQuaternion();
      out.F32(q.x);
      out.F32(q.y);
      out.F32(q.z);
      out.F32(q.w);
      break;
    }
    case Value::Type::Array:
      WriteArray(out, value.AsArray());
      break;
    case Value::Type::Map:
      WriteMap(out, value.AsMap());
      break;
  }
}

bool ValueCodec::Read(ByteReader& in, Value& value, size_t depth) {
  // Depth 16 itself is accepted: a top-level value is at 0 and a scalar inside sixteen nested
  // arrays is at 16. TakeValue is asked once per value, nested ones too, because a depth limit
  // alone wouldn't bound a wide packet.
  if (depth > WireLimits::MaxValueDepth || !in.TakeValue()) return in.Fail();
  uint8_t tag;
  if (!in.U8(tag)) return false;
  switch (static_cast<Value::Type>(tag)) {
    case Value::Type::Null:
      value = Value();
      return true;
    case Value::Type::Bool: {
      bool v;
      if (!in.Bool(v)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::Int32: {
      int32_t v;
      if (!in.I32(v)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::Int64: {
      int64_t v;
      if (!in.I64(v)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::Float32: {
      float v;
      if (!in.F32(v)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::Float64: {
      double v;
      if (!in.F64(v)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::String: {
      std::string v;
      if (!in.String(v, WireLimits::MaxStringBytes)) return false;
      value = Value(std::move(v));
      return true;
    }
    case Value::Type::Vector3: {
      NetVector3 v;
      if (!in.F32(v.x) || !in.F32(v.y) || !in.F32(v.z)) return false;
      value = Value(v);
      return true;
    }
    case Value::Type::Quaternion: {
      NetQuaternion q;
      if (!in.F32(q.x) || !in.F32(q.y) || !in.F32(q.z) || !in.F32(q.w)) return false;
      value = Value(q);
      return true;
    }
    case Value::Type::Array: {
      ValueArray v;
      if (!ReadArray(in, v, depth + 1)) return false;
      value = Value(std::move(v));
      return true;
    }
    case Value::Type::Map: {
      ValueMap v;
      if (!ReadMap(in, v, depth + 1)) return false;
      value = Value(std::move(v));
      return true;
    }
  }
  // Reached by a tag outside the enum, such as 11 when Map, the last one, is 10; each case above
  // returns.
  return in.Fail();
}

void ValueCodec::WriteArray(ByteWriter& out, const ValueArray& array) {
  out.VarUint(array.size());
  for (const Value& item : array) Write(out, item);
}

// depth is the level of the elements, not of the array: Read has already added one, while a direct
// call with the default reads its elements at 0.
bool ValueCodec::ReadArray(ByteReader& in, ValueArray& array, size_t depth) {
  // Checked here as well as in Read, since an empty container never reaches Read for an element
  // and would slip past the limit.
  if (depth > WireLimits::MaxValueDepth) return in.Fail();
  size_t count;
  // The count is bounded before the reserve, so a wrong length can't ask for more than 4096 slots.
  if (!in.Count(count, WireLimits::MaxCollection)) return false;
  array.clear();
  array.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (!Read(in, array.emplace_back(), depth)) return false;
  }
  return true;
}

void ValueCodec::WriteMap(ByteWriter& out, const ValueMap& map) {
  out.VarUint(map.size());
  // The map iterates in key order, so the order in which keys were inserted never shows in the
  // bytes.
  for (const auto& [key, item] : map) {
    out.String(key);
    Write(out, item);
  }
}

bool ValueCodec::ReadMap(ByteReader& in, ValueMap& map, size_t depth) {
  if (depth > WireLimits::MaxValueDepth) return in.Fail();
  size_t count;
  // A key takes at least its length byte, its value at least its tag.
  if (!in.Count(count, WireLimits::MaxCollection, 2)) return false;
  map.clear();
  for (size_t i = 0; i < count; ++i) {
    std::string key;
    if (!in.String(key, WireLimits::MaxNameBytes)) return false;
    Value item;
    if (!Read(in, item, depth)) return false;
    // emplace keeps the first value and reports false for a key already present, so a repeated key
    // fails the read instead of being silently ignored.
    if (!map.emplace(std::move(key), std::move(item)).second) return in.Fail();
  }
  return true;
}

// Measures by encoding into a throwaway writer, so the work grows with the content.
size_t ValueCodec::MapBytes(const ValueMap& map) {
  ByteWriter out;
  WriteMap(out, map);
  return out.Bytes().size();
}

size_t ValueCodec::ArrayBytes(const ValueArray& array) {
  ByteWriter out;
  WriteArray(out, array);
  return out.Bytes().size();
}

}  // namespace redline
