/*
 * Edits a UTF-8 text at its end only and mirrors it into a label. Typed text and Backspace both go
 * through SetText, which applies the limit and fires the change event, and every way of finishing
 * an edit meets in EndEdit.
 */
#include "ui/InputField.h"

#include "core/text/Utf8.h"

namespace redline {

std::string InputField::Limited(std::string t) const {
  if (characterLimit <= 0) return t;
  std::size_t pos = 0;
  // Each decode moves pos past one whole character, so the cut never splits one: a limit of 3 on
  // "añbc" keeps "añb", four bytes.
  for (int n = 0; n < characterLimit && pos < t.size(); ++n) Utf8::Decode(t, pos);
  t.resize(pos);
  return t;
}

void InputField::SetTextWithoutNotify(std::string t) {
  text = Limited(std::move(t));
  ForceLabelUpdate();
}

void InputField::SetText(std::string t) {
  t = Limited(std::move(t));
  if (t == text) return;
  SetTextWithoutNotify(std::move(t));
  onValueChanged.Invoke(text);
}

std::string InputField::ShownText() const {
  if (contentType != ContentType::Password) return text;
  std::string masked;
  for (std::size_t pos = 0; pos < text.size();) {
    Utf8::Decode(text, pos);
    masked += kMask;
  }
  return masked;
}

void InputField::ForceLabelUpdate() {
  if (Label* l = textLabel.Get()) l->SetText(ShownText());
}

void InputField::OnTypedText(std::string_view utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::string typed;
  // Line breaks end a single-line edit rather than entering the text.
  for (char c : utf8) {
    if (c == '\n' || c == '\r') {
      // Text before the break is committed before the edit ends, and the rest is dropped: "ab\ncd"
      // adds only "ab".
      SetText(text + typed);
      EndEdit();
      return;
    }
    typed += c;
  }
  SetText(text + typed);
}

void InputField::OnEditKey(KeyCode key) {
  if (!focused_ || !IsInteractable()) return;
  if (key == KeyCode::Backspace && !text.empty()) {
    std::size_t pos = text.size();
    Utf8::DecodeBefore(text, pos);
    SetText(text.substr(0, pos));
  } else if (key == KeyCode::Return) {
    EndEdit();
  }
}

void InputField::OnSelected() {
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselected() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a handler that causes a deselect cannot end the same edit twice.
  focused_ = false;
  onEndEdit.Invoke(text);
}

}  // namespace redline
