#pragma once

#include <stdexcept>

namespace redline {

// A statement broke a UNIQUE, PRIMARY KEY or foreign-key rule of the schema.
class ConstraintViolation : public std::runtime_error {
 public:
  ConstraintViolation() : std::runtime_error("constraint violation") {}
};

}  // namespace redline
