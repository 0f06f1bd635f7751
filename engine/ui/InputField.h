#pragma once

#include <string>

#include "ui/Label.h"
#include "ui/Selectable.h"
#include "ui/TextInputHandler.h"
#include "ui/UiEvent.h"

namespace redline {

// A text box. Its label shows the text, or one '*' per character in password mode. Selected
// by a press, it takes typed text; Backspace removes the last character; Return or leaving
// it ends the edit. onValueChanged fires on each change of the text, onEndEdit when an edit ends.
class InputField : public Selectable, public TextInputHandler {
  REDLINE_COMPONENT(InputField)
 public:
  enum class ContentType { Standard = 0, Password = 1 };
  static constexpr const char* kMask = "*";

  static void Describe(TypeBuilder<InputField>& t) {
    DescribeSelectable(t);
    t.Field("text", &InputField::text)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textLabel", &InputField::textLabel)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText);
  }

  const std::string& Text() const { return text; }
  // Cut to the character limit (0: none); fires onValueChanged on a change.
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  ContentType GetContentType() const { return contentType; }
  // Takes effect on the label at the next ForceLabelUpdate or edit.
  void SetContentType(ContentType type) { contentType = type; }
  // What the field shows: the text, masked in password mode.
  std::string ShownText() const;
  // Redraws the label from the text and content type.
  void ForceLabelUpdate();
  bool IsFocused() const { return focused_; }

  void OnCreated() override { ForceLabelUpdate(); }
  void OnTypedText(std::string_view utf8) override;
  void OnEditKey(KeyCode key) override;
  void OnSelected() override;
  void OnDeselected() override;

  std::string text;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  Ref<Label> textLabel;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

 private:
  std::string Limited(std::string t) const;
  void EndEdit();
  bool focused_ = false;
};

}  // namespace redline
