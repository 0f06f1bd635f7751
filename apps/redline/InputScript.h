#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace redline {

// One line of an input script.
struct ScriptStep {
  enum class Kind {
    WaitScene,    // wait scene NAME: NAME is the active scene and no load is pending
    WaitTag,      // wait tag TAG [N]: at least N (default 1) active objects carry TAG
    WaitFewer,    // wait fewer TAG N: fewer than N active objects carry TAG (one has gone)
    WaitText,     // wait text TEXT...: an active label shows TEXT (the rest of the line)
    WaitSeconds,  // wait seconds S: S seconds of game time from when the wait began
    Click,        // click X Y: a left-button press at window pixel (X, Y), origin bottom left,
                  // and its release in the next frame; click NAME: the same in the middle of
                  // the active UI element called NAME, wherever the layout put it
    Key,          // key NAME: a key (SDL's key name: W, Space, Return, Up) pressed and released
    Hold,         // hold NAME: a key pressed and held down until its release; hold button NAME:
                  // the left button held down in the middle of the UI element called NAME
    Release,      // release NAME / release button NAME: what hold held let go
    Shot,         // shot FILE: save the next drawn frame as a PNG file
    Locate,       // locate WORD: log where each active object tagged WORD is drawn (and, for
                  // a body, where it is in the world, its heading and speed; for a powers car,
                  // when it last fired a power), and the screen rectangle of each active UI
                  // element named WORD
    Widgets,      // widgets NAME: log each active control and shown text under the UI element
                  // called NAME (itself included), with its screen rectangle; for a text also its
                  // box and the room its text takes there in the window's font, in its own units
    Quit,         // quit: end the run with status 0
  };
  Kind kind = Kind::Quit;
  int line = 0;            // 1-based, for messages
  std::string text;        // the line as written, trimmed
  std::string argument;    // scene, tag, text, key name, file or element name
  double number = 0;       // seconds, or the object count
  float x = 0, y = 0;
  bool button = false;     // hold and release: a UI element rather than a key
};

// A small list of steps that drives a game run as a player would, one command a line; blank
// lines and lines starting with # are skipped. Parse reports the first bad line by number.
class InputScript {
 public:
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // Reads and parses a file; errors name the file.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  const std::vector<ScriptStep>& Steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
};

}  // namespace redline
