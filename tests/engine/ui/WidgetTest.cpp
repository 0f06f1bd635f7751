// Widgets: toggle, slider and dropdown events only on real changes, masked input, labels.
#include "UiFixture.h"
#include "input/Input.h"
#include "input/InputSystem.h"
#include "ui/Dropdown.h"
#include "ui/InputField.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace redline::testing {
namespace {

// Drives a toggle, a slider, a dropdown, input fields and labels through their setters and through
// simulated pointer and key input, then compares the events they raised with the expected ones.
// Listeners pass each event to Hear, and Lines() gathers them in order, so an expectation covers
// everything heard since the test began or the list was last cleared. Setter calls that may raise
// events run inside With, while the ui driver's taps, drags and typing are called directly.
struct Widgets : UiFixture {
  template <class W>
  W& Add(const std::string& name, float x, float y, float w = 200, float hgt = 40) {
    SceneObject& o = Element(name, x, y, w, hgt);
    // The return type is spelled out because a lambda would otherwise deduce W by value and hand
    // back a copy instead of the component on the object.
    return With([&]() -> W& { return o.AddComponent<W>(); });
  }
  Label& LabelOn(SceneObject& parent) {
    SceneObject& o = Element(parent.Name() + " Label", 0, 0, 10, 10, &parent);
    return With([&]() -> Label& {
      // The label is a child of the widget under test; with its image out of raycasts it cannot
      // take a press meant for the widget.
      o.GetComponent<Image>()->raycastTarget = false;
      return o.AddComponent<Label>();
    });
  }
};

TEST_F(Widgets, ToggleFiresOnlyOnAChange) {
  Toggle& t = Add<Toggle>("T", 400, 300);
  With([&] { t.onValueChanged.AddListener([&](bool on) { Hear(on ? "on" : "off"); }); });
  With([&] {
    t.SetIsOn(false);  // already off
    t.SetIsOn(true);
    t.SetIsOn(true);
    // Puts the toggle back to off without a line, so the tap below has to produce a second "on".
    // Had this call notified, an "off" would stand between the two.
    t.SetIsOnWithoutNotify(false);
  });
  ui.Tap(ui.CentreOf(t.Object()));  // off -> on
  // The toggle is on at this point. If the next tap still worked, it would add an "off" and the
  // last check would find the toggle off.
  With([&] { t.SetInteractable(false); });
  ui.Tap(ui.CentreOf(t.Object()));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"on", "on"}));
  EXPECT_TRUE(t.IsOn());
}

TEST_F(Widgets, SliderClampsAndFiresOnlyOnAChange) {
  Slider& s = Add<Slider>("S", 400, 300);
  With([&] { s.onValueChanged.AddListener([&](float v) { Hear(std::to_string(v)); }); });
  With([&] {
    s.SetValue(0.0f);  // unchanged
    s.SetValue(2.0f);  // clamped to 1
    s.SetValue(1.5f);  // clamps to 1 again: no change
    // Lowering the maximum below the current value pulls the value from 1 down to 0.5, and that
    // counts as a change, hence the second line heard.
    s.SetMaxValue(0.5f);
    s.SetMaxValue(4.0f);  // the value stays 0.5
  });
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1.000000", "0.500000"}));
  Lines().clear();
  // The slider is 200 wide around x 400, so it spans 300 to 500. With the range now 0 to 4, the
  // value 3 lies at x 450.
  ui.SetSlider(s, 3.0f);  // a press three quarters along
  EXPECT_EQ(Lines(), (std::vector<std::string>{"3.000000"}));
  ui.SetSlider(s, 3.0f);
  EXPECT_EQ(Lines().size(), 1u);
  With([&] {
    s.wholeNumbers = true;
    // With whole numbers on, 1.4 is rounded to 1.
    s.SetValue(1.4f);
  });
  EXPECT_EQ(s.Value(), 1.0f);
  // The right end is at x 500, so a drag to 600 gives the maximum, 4, and nothing beyond it.
  ui.Drag({ui.CentreOf(s.Object()), {600, 300}});  // dragged past the right end
  EXPECT_EQ(s.Value(), 4.0f);
}

TEST_F(Widgets, DropdownOptionsValueCaptionAndUserChoice) {
  Dropdown& dd = Add<Dropdown>("D", 400, 500);
  Label& caption = LabelOn(dd.Object());
  With([&] {
    dd.captionText = caption.Self<Label>();
    dd.onValueChanged.AddListener([&](int v) { Hear(std::to_string(v)); });
    dd.AddOptions({"1280 x 720", "1920 x 1080"});
    dd.SetValue(1);
    dd.SetValue(1);
    // With two options the last index is 1, which is already the value, so the three SetValue
    // calls together give a single "1".
    dd.SetValue(7);  // clamped to the last option: no change
  });
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(UiDriver::Shown(caption), "1920 x 1080");
  EXPECT_EQ(dd.OptionText(0), "1280 x 720");
  // An index past the last option gives an empty text rather than an error.
  EXPECT_EQ(dd.OptionText(5), "");

  ui.Choose(dd, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(UiDriver::Shown(caption), "1280 x 720");
  EXPECT_FALSE(dd.IsExpanded());
  ui.Choose(dd, 0);  // the same option again
  EXPECT_EQ(Lines().size(), 2u);

  // The value is already 0 from the choice above, so clearing changes the option count and no
  // event is heard.
  With([&] { dd.ClearOptions(); });
  EXPECT_EQ(dd.Value(), 0);
  EXPECT_EQ(dd.OptionCount(), 0);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(Widgets, InputFieldMasksPasswordsAndTakesTypedText) {
  InputField& f = Add<InputField>("Password", 400, 300);
  Label& shown = LabelOn(f.Object());
  std::vector<std::string> ended;
  With([&] {
    f.textLabel = shown.Self<Label>();
    f.SetContentType(InputField::ContentType::Password);
    f.onValueChanged.AddListener([&](const std::string& t) { Hear(t); });
    f.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  });
  // The backspace splits the typing into runs, and the listener hears one change for each run
  // rather than for each character: "Pä5s", then "Pä5" after the backspace, then "Pä5s!".
  ui.Type(f, "Pä5s\bs!");
  EXPECT_EQ(f.Text(), "Pä5s!");
  EXPECT_EQ(f.ShownText(), "*****");  // one mark per character, not per byte
  EXPECT_EQ(UiDriver::Shown(shown), "*****");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Pä5s", "Pä5", "Pä5s!"}));
  With([&] {
    f.SetContentType(InputField::ContentType::Standard);
    // The text itself has not changed, only how it is to be shown, so the label is told to redraw
    // before it is read.
    f.ForceLabelUpdate();
  });
  EXPECT_EQ(UiDriver::Shown(shown), "Pä5s!");
  EXPECT_TRUE(ended.empty());
  ui.Tap({10, 10});  // pressing elsewhere ends the edit
  EXPECT_EQ(ended, (std::vector<std::string>{"Pä5s!"}));
  // A typed line break ends an edit too, which gives the second entry in ended.
  ui.Type(f, "\n");
  EXPECT_EQ(ended.size(), 2u);
  With([&] {
    // The limit holds for text set from code as well as for typing: "abcdef" is cut to its first
    // three characters.
    f.characterLimit = 3;
    f.SetText("abcdef");
  });
  EXPECT_EQ(f.Text(), "abc");
}

// Typing into a chat while a car waits for W: the game sees no keyboard key until the field
// lets go, while the field still takes the text and the UI its editing keys.
TEST_F(Widgets, WhileAFieldHasTheKeyboardTheGameSeesNoKey) {
  InputField& f = Add<InputField>("Chat", 400, 300);
  InputSystem& in = With([&]() -> InputSystem& { return InputSystem::Of(d); });
  const auto game = [&] {
    return With([] { return std::make_pair(Input::GetKey(KeyCode::W), Input::GetAxisRaw("Vertical")); });
  };
  // W is never released in this test, so every change in what the game reads comes from the field
  // taking or giving up the keyboard.
  in.PressKey(KeyCode::W);
  h.Step(d);
  EXPECT_EQ(game(), std::make_pair(true, 1.0f));

  ui.Tap(ui.CentreOf(f.Object()));
  h.Step(d);
  EXPECT_FALSE(game().first);
  h.Step(d);  // the axes, worked out before the UI's dispatch, follow a frame later
  EXPECT_EQ(game(), std::make_pair(false, 0.0f));
  // The device's own key state still has W down; the key is held back only from what the game
  // reads through Input.
  EXPECT_TRUE(in.Key(KeyCode::W));
  EXPECT_FALSE(With([] { return Input::GetKeyDown(KeyCode::Escape) || Input::GetKey(KeyCode::Mouse0); }));
  in.TypeText("wasd");
  // Backspace arrives here as a key, not as a typed character, and still reaches the field: "wasd"
  // becomes "was".
  in.PressKey(KeyCode::Backspace);
  h.Step(d);
  EXPECT_EQ(f.Text(), "was");
  EXPECT_EQ(game(), std::make_pair(false, 0.0f));

  ui.Tap({10, 10});  // pressing elsewhere gives the keyboard back
  // Two frames for the same reason as above: the axis is worked out before the UI's dispatch and
  // so lags the key by one. W is still down, so the game reads it at once without a new press.
  h.Step(d, 2);
  EXPECT_EQ(game(), std::make_pair(true, 1.0f));
}

TEST_F(Widgets, LabelsShowColourTagsOnlyWithRichText) {
  struct Case {
    std::string text;
    bool rich;
    std::string shown;
  };
  // A tag disappears only with rich text on and when it is well formed. An opening tag that is
  // never closed is still dropped, while an unknown tag, a closing tag without an opening one and
  // a colour with bad hex stay as plain text, the last together with its closing tag.
  const std::vector<Case> cases = {
      {"Hi\n<color=#00ffcc>Ann:</color> yo", true, "Hi\nAnn: yo"},
      {"Hi\n<color=#00ffcc>Ann:</color> yo", false, "Hi\n<color=#00ffcc>Ann:</color> yo"},
      {"<b>bold</b> <i>it</i> <size=20>big</size>", true, "bold it big"},
      {"a < b and <nope>x</nope> </color>", true, "a < b and <nope>x</nope> </color>"},
      {"<color=red>unclosed", true, "unclosed"},
      {"<color=#12>bad hex</color>", true, "<color=#12>bad hex</color>"},
  };
  SceneObject& o = Element("L", 400, 300, 100, 100);
  Label& l = With([&]() -> Label& { return o.AddComponent<Label>(); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    l.richText = c.rich;
    l.SetText(c.text);
    EXPECT_EQ(UiDriver::Shown(l), c.shown);
  }
  l.richText = true;
  l.SetColor(Color::White());
  l.SetText("x<color=#00ffcc>Ann:</color> y");
  // The text splits where the colour changes: "x", "Ann:" and " y". In #00ffcc green is 255/255 =
  // 1 and blue is 204/255 = 0.8; after the closing tag the label's own white returns.
  const auto runs = l.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "Ann:");
  EXPECT_NEAR(runs[1].color.g, 1.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.b, 0.8f, 1e-6f);
  EXPECT_EQ(runs[2].color, Color::White());
}

}  // namespace
}  // namespace redline::testing
