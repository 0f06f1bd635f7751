#pragma once

#include <string>
#include <vector>

#include "ui/Graphic.h"
#include "ui/TextRun.h"

namespace redline {

// A text in a UI element. With richText on, colour and style tags are markup and the shown
// text leaves them out; with it off the text shows as written, tags and all.
class Label : public Graphic {
  REDLINE_COMPONENT(Label)
 public:
  static void Describe(TypeBuilder<Label>& t) {
    DescribeGraphic(t);
    t.Field("text", &Label::text)
        .Field("richText", &Label::richText)
        .Field("fontSize", &Label::fontSize)
        .Method("SetText", &Label::SetText);
  }

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // What a reader sees: the text without markup when richText is on.
  std::string ShownText() const;
  // The shown text in runs of one colour and style.
  std::vector<TextRun> Runs() const;

  std::string text;
  bool richText = true;
  int fontSize = 14;
};

}  // namespace redline
