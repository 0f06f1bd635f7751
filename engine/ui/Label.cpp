/*
 * Yields the label's text as a plain string or styled runs, parsing markup anew on each call.
 */
#include "ui/Label.h"

#include "ui/RichText.h"

namespace redline {

std::string Label::ShownText() const { return richText ? RichText::Strip(text) : text; }

std::vector<TextRun> Label::Runs() const {
  if (richText) return RichText::Parse(text, color);
  if (text.empty()) return {};
  return {TextRun{text, color, false, false}};
}

}  // namespace redline
