/*
 * Adds up memory recursively: a value counts its own slot plus the heap behind it. The container
 * overloads leave out the container object itself, which lies inside the Value that holds it.
 */
#include "net/server/MemoryCost.h"

namespace redline {
namespace {

// A std::map node: three links and a colour next to the pair.
constexpr size_t MapNodeOverhead = 4 * sizeof(void*);

// Text with a capacity up to 15 counts as stored inside the string object; a capacity of 31 costs
// 32 with the terminator.
size_t HeapOf(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

size_t HeapOf(const Value& value) {
  switch (value.GetType()) {
    case Value::Type::String:
      return HeapOf(value.AsString());
    case Value::Type::Array:
      return MemoryCost::Of(value.AsArray());
    case Value::Type::Map:
      return MemoryCost::Of(value.AsMap());
    default:
      return 0;
  }
}

}  // namespace

size_t MemoryCost::Of(const Value& value) { return sizeof(Value) + HeapOf(value); }

size_t MemoryCost::Of(const ValueArray& array) {
  // Reserved slots count too: capacity 8 with 5 items adds three empty ones.
  size_t cost = (array.capacity() - array.size()) * sizeof(Value);
  for (const Value& item : array) cost += Of(item);
  return cost;
}

size_t MemoryCost::Of(const ValueMap& map) {
  size_t cost = 0;
  for (const auto& [key, value] : map) cost += MapNodeOverhead + sizeof(std::string) + HeapOf(key) + Of(value);
  return cost;
}

}  // namespace redline
