/*
 * Matches a call's arguments to a method's parameters one by one; even a parameter that takes any
 * type refuses non-finite values.
 */
#include "net/views/RemoteMethodTable.h"

namespace redline {

bool RemoteMethodTable::Method::Accepts(const ValueArray& arguments) const {
  if (arguments.size() != parameters.size()) return false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (parameters[i] != Value::Type::Null && arguments[i].GetType() != parameters[i]) return false;
    if (!arguments[i].IsFinite()) return false;
  }
  return true;
}

}  // namespace redline
