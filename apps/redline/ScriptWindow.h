#pragma once

#include <filesystem>
#include <string>

#include "core/math/Vector2.h"

namespace redline {

class Label;

// What an input script needs of the window: events pushed into its event queue, so they reach
// the game by the same path as a player's, and the drawn frame.
class ScriptWindow {
 public:
  virtual ~ScriptWindow() = default;
  // A left-button press or release at window pixel (x, y), origin at the bottom left.
  virtual void PushPointer(float x, float y, bool down) = 0;
  // False when the name is no key the window knows.
  virtual bool KnowsKey(const std::string& name) const = 0;
  virtual void PushKey(const std::string& name, bool down) = 0;
  virtual void CaptureNextFrame() = 0;
  // Throws PlatformError when no frame was captured or the file cannot be written.
  virtual void SaveCapture(const std::filesystem::path& file) const = 0;
  // The room a label's text takes in the label's own units, in the font the window draws with.
  virtual Vector2 MeasureText(const Label& label) = 0;
};

}  // namespace redline
