/*
 * Turns script text into a list of checked steps. Load reads the file and hands its text to Parse,
 * which cuts it into lines and gives each one that is neither blank nor a comment to ParseLine;
 * that takes words off the front of the line and fills one ScriptStep. The first bad line ends the
 * parse with no script at all: ParseLine supplies the reason, Parse adds the line number and Load
 * the file name.
 */
#include "InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace redline {
namespace {

std::string_view Trim(std::string_view s) {
  // Carriage return counts as blank, so files with CRLF line ends parse like those with LF.
  const auto blank = " \t\r";
  const auto b = s.find_first_not_of(blank);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(blank) - b + 1);
}

// Splits off the first word; the rest is trimmed.
std::string_view Word(std::string_view& rest) {
  rest = Trim(rest);
  const auto end = rest.find_first_of(" \t");
  const std::string_view w = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
  return w;
}

// The whole word must be a finite number: "12px" stops short of its end, an empty word has no
// digits, and "inf" and "nan" convert but fail isfinite.
std::optional<double> Number(std::string_view w) {
  double v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The one step a line holds, or the reason it holds none.
std::optional<ScriptStep> ParseLine(std::string_view line, std::string& why) {
  std::string_view rest = line;
  const std::string_view command = Word(rest);
  ScriptStep step;
  step.kind = ScriptStep::Kind::Quit;
  // The one word the command takes; `name` is how the message calls the command.
  auto one = [&](std::string_view name, const char* what) {
    const std::string_view w = Word(rest);
    // An empty w means the argument is missing; a rest that is not empty means a second word
    // follows it.
    if (w.empty() || !rest.empty()) {
      why = std::string(name) + " takes " + what;
      return false;
    }
    step.argument = std::string(w);
    return true;
  };
  // The rest of the line, inner blanks kept.
  auto all = [&](std::string_view name, const char* what) {
    if (rest.empty()) {
      why = std::string(name) + " takes " + what;
      return false;
    }
    step.argument = std::string(rest);
    return true;
  };
  if (command == "wait") {
    const std::string_view what = Word(rest);
    if (what == "scene") {
      step.kind = ScriptStep::Kind::WaitScene;
      if (!one("wait scene", "a scene name")) return std::nullopt;
    } else if (what == "tag") {
      step.kind = ScriptStep::Kind::WaitTag;
      step.argument = std::string(Word(rest));
      step.number = 1;
      if (!rest.empty()) {
        const auto n = Number(Word(rest));
        // Clearing the argument sends a bad count to the same message as a missing tag. "wait tag
        // Car 2.5" gives n = 2.5 with floor 2, so the tag is cleared and the line refused.
        if (!n || *n < 1 || *n != std::floor(*n) || !rest.empty()) step.argument.clear();
        else step.number = *n;
      }
      if (step.argument.empty()) {
        why = "wait tag takes a tag and a whole count of at least 1";
        return std::nullopt;
      }
    } else if (what == "fewer") {
      step.kind = ScriptStep::Kind::WaitFewer;
      step.argument = std::string(Word(rest));
      // Unlike wait tag, the count has no default: with none given, Number gets an empty word and
      // the line is refused.
      const auto n = Number(Word(rest));
      if (step.argument.empty() || !n || *n < 1 || *n != std::floor(*n) || !rest.empty()) {
        why = "wait fewer takes a tag and a whole count of at least 1";
        return std::nullopt;
      }
      step.number = *n;
    } else if (what == "text") {
      step.kind = ScriptStep::Kind::WaitText;
      if (!all("wait text", "the text to wait for")) return std::nullopt;
    } else if (what == "seconds") {
      step.kind = ScriptStep::Kind::WaitSeconds;
      const auto s = Number(Word(rest));
      if (!s || *s < 0 || !rest.empty()) {
        why = "wait seconds takes a number of seconds of at least 0";
        return std::nullopt;
      }
      step.number = *s;
    } else {
      why = "wait takes scene, tag, fewer, text or seconds";
      return std::nullopt;
    }
  } else if (command == "click") {
    step.kind = ScriptStep::Kind::Click;
    const std::string_view first = Word(rest);
    // A lone word is a name unless it reads as a number. "click Play" names an element, while
    // "click 640" goes on to the coordinate test and fails there for want of a Y.
    if (!first.empty() && rest.empty() && !Number(first)) {
      step.argument = std::string(first);  // an element by name, clicked in its middle
      return step;
    }
    const auto x = Number(first), y = Number(Word(rest));
    if (!x || !y || !rest.empty() || *x < 0 || *y < 0) {
      why = "click takes a window position X Y in pixels or an element's name";
      return std::nullopt;
    }
    step.x = static_cast<float>(*x);
    step.y = static_cast<float>(*y);
  } else if (command == "key") {
    step.kind = ScriptStep::Kind::Key;
    if (!one(command, "a key name")) return std::nullopt;
  } else if (command == "hold" || command == "release") {
    step.kind = command == "hold" ? ScriptStep::Kind::Hold : ScriptStep::Kind::Release;
    // hold NAME holds a key; hold button NAME a UI element.
    std::string_view copy = rest;
    // Looks ahead on a copy so that rest stays whole when this is no button form. "hold button"
    // alone therefore takes "button" as the key name.
    if (Word(copy) == "button" && !copy.empty()) {
      step.button = true;
      rest = copy;
      if (!one(command, "a key name or button NAME")) return std::nullopt;
    } else if (!one(command, "a key name or button NAME")) {
      return std::nullopt;
    }
  } else if (command == "shot") {
    step.kind = ScriptStep::Kind::Shot;
    if (!all(command, "a file name")) return std::nullopt;
  } else if (command == "locate") {
    step.kind = ScriptStep::Kind::Locate;
    if (!one(command, "a tag or an object name")) return std::nullopt;
  } else if (command == "widgets") {
    step.kind = ScriptStep::Kind::Widgets;
    if (!one(command, "an element name")) return std::nullopt;
  } else if (command == "quit") {
    step.kind = ScriptStep::Kind::Quit;
    if (!rest.empty()) {
      why = "quit takes nothing";
      return std::nullopt;
    }
  } else {
    why = "unknown command " + std::string(command);
    return std::nullopt;
  }
  return step;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int number = 0;
  // A final newline starts no extra line: after "key W\n" the text is empty and number is 1. Empty
  // text gets one pass and yields a script without steps, which is not an error.
  while (!text.empty() || number == 0) {
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    const std::string_view line = Trim(raw);
    // Tested after trimming, so an indented # also starts a comment; a # later in the line belongs
    // to the arguments.
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    auto step = ParseLine(line, why);
    if (!step) {
      error = "line " + std::to_string(number) + ": " + why + " (" + std::string(line) + ")";
      return std::nullopt;
    }
    step->line = number;
    step->text = std::string(line);
    script.steps_.push_back(std::move(*step));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream s;
  s << in.rdbuf();
  // The string from s.str() lives only until this statement ends, which is enough because each
  // step keeps its own copies of the text it needs.
  auto script = Parse(s.str(), error);
  if (!script) error = file.string() + " " + error;
  return script;
}

}  // namespace redline
