#pragma once

#include <string>

#include "core/Component.h"
#include "core/math/Color.h"
#include "core/Reflection.h"

namespace redline {

// A text placed in the 3D world on its object (name tags over cars), outside any canvas;
// the window backend draws it at the object's pose, characterSize world units per font unit.
class WorldLabel : public Component {
  REDLINE_COMPONENT(WorldLabel)
 public:
  static void Describe(TypeBuilder<WorldLabel>& t) {
    t.Field("text", &WorldLabel::text)
        .Field("color", &WorldLabel::color)
        .Field("fontSize", &WorldLabel::fontSize)
        .Field("characterSize", &WorldLabel::characterSize)
        .Method("SetText", &WorldLabel::SetText);
  }

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }

  std::string text;
  Color color = Color::White();
  int fontSize = 32;
  float characterSize = 0.05f;
};

}  // namespace redline
