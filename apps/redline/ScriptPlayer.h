#pragma once

#include <map>
#include <string>

#include "InputScript.h"
#include "core/math/Vector2.h"

namespace redline {

class Device;
class ScriptWindow;

// Plays an input script against a running game, around each frame of the main loop: waits
// test the device between frames, clicks, keys and held presses are pushed into the window's event queue
// (pressed in one frame, released in the next), shots save the frame drawn after the request.
class ScriptPlayer {
 public:
  enum class State { Running, Finished, Quit, Failed };

  ScriptPlayer(InputScript script, std::string source, Device& device, ScriptWindow& window);

  // Names the first step the window cannot play (an unknown key); empty when all can be.
  std::string Check() const;

  // Call before each device.Step and after it.
  State BeforeFrame();
  void AfterFrame();

  State Current() const { return state_; }
  // Why it failed, or where it waits: "script F line N (wait tag Car 2)".
  std::string Where() const;
  const std::string& Error() const { return error_; }

 private:
  bool Holds(const ScriptStep& step);
  void Locate(const std::string& tag);
  void ListWidgets(const std::string& name);
  // Where the click of step goes; false (and failed) when its element is not there.
  bool Aim(const ScriptStep& step);
  void Next();

  InputScript script_;
  std::string source_;
  Device& device_;
  ScriptWindow& window_;
  std::size_t at_ = 0;
  State state_ = State::Running;
  std::string error_;
  bool released_ = true;  // the press of the current click or key still needs its release
  bool shotAsked_ = false;
  Vector2 aim_{};  // where the current click presses and releases
  std::map<std::string, Vector2> held_;  // buttons pressed and not yet released, by element
  double waitStart_ = -1;
};

}  // namespace redline
