#pragma once

#include <string_view>

#include "input/KeyCode.h"

namespace redline {

// Implemented by widgets that take typed text while selected (a pointer went down on them).
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTypedText(std::string_view utf8) = 0;
  // Editing keys: Backspace, Return.
  virtual void OnEditKey(KeyCode key) = 0;
  virtual void OnSelected() {}
  virtual void OnDeselected() {}
};

}  // namespace redline
