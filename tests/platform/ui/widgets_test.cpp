// Sliders, input fields and toggles driven through the pointer and the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_helpers.hpp"

namespace {

using engine::Key;
using engine::Vec2;
using namespace engine::ui;

// Builds small widget trees and drives them with simulated pointer, touch, key and text input,
// then checks the values, the events heard and what is shown. Input set by hand takes effect when
// Frame() runs, so each such step is followed by a frame before anything is checked.
// InputFieldTest builds on the same fixture and records every change and end-of-edit event, which
// lets its tests compare whole event histories.
class WidgetsTest : public testing_support::UiTest {
 protected:
  // A 200 px slider at (100, 100) with a fill area and a handle area over its whole length.
  Slider& MakeSlider() {
    auto& root = Widget("slider", nullptr, 100, 100, 200, 20);
    auto& slider = root.gameObject().AddComponent<Slider>();
    root.gameObject().AddComponent<Image>();
    auto& fillArea = Stretched("fill area", root);
    auto& fill = Stretched("fill", fillArea);
    fill.gameObject().AddComponent<Image>();
    auto& handleArea = Stretched("handle area", root);
    auto& handle = Stretched("handle", handleArea);
    handle.SetSizeDelta({10, 0});
    handle.gameObject().AddComponent<Image>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    return slider;
  }
  // Anchors from 0 to 1 with no size delta make the child cover its parent exactly, so the
  // expected positions in the tests follow from the root rectangle alone.
  RectTransform& Stretched(const std::string& name, RectTransform& parent) {
    auto& rt = *CreateWidget(name, &parent.transform()).GetComponent<RectTransform>();
    rt.SetAnchors(Vec2(0), Vec2(1));
    rt.SetSizeDelta(Vec2(0));
    return rt;
  }
};

TEST_F(WidgetsTest, SliderValueIsClampedRoundedAndReported) {
  Slider& s = MakeSlider();
  std::vector<float> heard;
  s.onValueChanged().AddListener([&](float v) { heard.push_back(v); });
  s.SetMinValue(1);
  s.SetMaxValue(5);
  EXPECT_EQ(s.value(), 1);  // pulled up to the new minimum
  s.SetValue(3.4f);
  s.SetValue(3.4f);  // no change, nothing heard
  s.SetValue(99);
  // NaN ends up as the minimum. If it were stored, it would compare unequal even to itself and
  // spoil every later check for a change.
  s.SetValue(std::numeric_limits<float>::quiet_NaN());
  // Six setter calls give four events: 1 from raising the minimum, 3.4 once, 99 clamped to 5, and
  // NaN turned into 1. Raising the maximum moves nothing, so it is silent.
  EXPECT_EQ(heard, (std::vector<float>{1, 3.4f, 5, 1}));
  s.SetWholeNumbers(true);
  // 2.6 rounds to 3, which lies halfway through the range: (3 - 1) / (5 - 1) = 0.5.
  s.SetValue(2.6f);
  EXPECT_EQ(s.value(), 3);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);
  // The listener still has 3 as its last value, but the visuals must follow the silent change as
  // well: (4 - 1) / 4 = 0.75.
  s.SetValueWithoutNotify(4);
  EXPECT_EQ(heard.back(), 3);
  // The fill spans to the value; the handle sits on it.
  EXPECT_FLOAT_EQ(s.fillRect()->anchorMax().x, 0.75f);
  // 0.75 of the 200 px track is 150 px, which puts the fill's right edge and the handle at x =
  // 250.
  EXPECT_EQ(s.fillRect()->GetWorldRect(), (UiRect{100, 100, 150, 20}));
  EXPECT_FLOAT_EQ(s.handleRect()->screenPosition().x, 250);
}

TEST_F(WidgetsTest, SliderFollowsPressAndDrag) {
  Slider& s = MakeSlider();
  s.SetMaxValue(10);
  Tap({150, 110});  // a quarter along the track
  EXPECT_FLOAT_EQ(s.value(), 2.5f);
  // Dragging the handle moves the value with the pointer from the first pixel, and past the end
  // it stops at the maximum.
  engine::Input::PointerDown(0, {150, 110});
  Frame();
  // 4 px of a 200 px track over a range of 10 is 0.2, added to the 2.5 set by the press.
  engine::Input::SetPointer({154, 110});
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 2.7f);
  // This point is also far below the 20 px high slider; a drag that began on it keeps control
  // wherever the pointer goes.
  engine::Input::SetPointer({400, 300});
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 10);
  // Ends the drag, so that the taps below start as fresh presses.
  engine::Input::PointerUp(0, {400, 300});
  Frame();

  s.SetDirection(SliderDirection::RightToLeft);
  // The same spot now counts from the right: 1 - 0.25 = 0.75 of the range, or 7.5. The fill grows
  // from the right edge too, so its left anchor sits at 0.25.
  Tap({150, 110});
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
  EXPECT_FLOAT_EQ(s.fillRect()->anchorMin().x, 0.25f);

  s.SetInteractable(false);
  // Were the press accepted, the value would drop to about 0.5.
  Tap({290, 110});
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
}

class InputFieldTest : public WidgetsTest {
 protected:
  InputField& MakeField() {
    auto& rt = Widget("field", nullptr, 100, 100, 300, 40);
    rt.gameObject().AddComponent<Image>();
    auto& field = rt.gameObject().AddComponent<InputField>();
    auto& text = Stretched("text", rt).gameObject().AddComponent<Text>();
    // The text covers the whole field, so it must let presses through to the field beneath.
    text.SetRaycastTarget(false);
    auto& hint = Stretched("placeholder", rt).gameObject().AddComponent<Text>();
    hint.SetText("Your name");
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    field.onValueChanged().AddListener([this](const std::string& s) { changes.push_back(s); });
    field.onEndEdit().AddListener([this](const std::string& s) { ends.push_back(s); });
    return field;
  }
  // Each call gets its own frame, so the field reports one change for the whole string, not one
  // for each character.
  void Type(const std::string& s) {
    engine::Input::AddText(s);
    Frame();
  }
  // The second frame lets the field see the key up, so two calls in a row count as two presses and
  // not as one held key.
  void Press(Key k) {
    engine::Input::SetKey(k, true);
    Frame();
    engine::Input::SetKey(k, false);
    Frame();
  }
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndRespectsTheLimit) {
  InputField& f = MakeField();
  f.SetCharacterLimit(5);
  // Text typed without focus is dropped, not saved up: the content after the tap starts at "Jo".
  Type("ignored");
  EXPECT_EQ(f.text(), "");
  EXPECT_TRUE(f.placeholder()->enabled());

  Tap({150, 120});
  EXPECT_TRUE(f.isFocused());
  Type("Jo");
  // The limit of 5 counts characters, not bytes: J, o, s, é and p fill it with six bytes, and
  // "hine" is cut off. The dropped tab takes up no place.
  Type("s\xC3\xA9\tphine");  // a tab is dropped; é counts as one character
  EXPECT_EQ(f.text(), "Jos\xC3\xA9p");
  EXPECT_EQ(f.textComponent()->text(), "Jos\xC3\xA9p");
  EXPECT_FALSE(f.placeholder()->enabled());
  Press(Key::Backspace);
  // Removes é as a whole, both of its bytes, so the text never ends in half a character.
  Press(Key::Backspace);
  EXPECT_EQ(f.text(), "Jos");
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Jos\xC3\xA9p", "Jos\xC3\xA9", "Jos"}));

  Press(Key::Enter);
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Jos"}));
  Type("x");
  EXPECT_EQ(f.text(), "Jos");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  InputField& f = MakeField();
  Tap({150, 120});
  Type("<color=red>hi");
  // The field's text shows as typed, tags and all.
  EXPECT_EQ(PlainText(*f.textComponent()->runs()), "<color=red>hi");
  // Well outside the field, which spans 100 to 400 across and 100 to 140 down.
  Tap({900, 600});
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"<color=red>hi"}));

  f.SetInteractable(false);
  Tap({150, 120});
  EXPECT_FALSE(f.isFocused());
  // Being non-interactable blocks only the user; text set from code is still taken and reported to
  // listeners.
  f.SetText("set by code");
  EXPECT_EQ(changes.back(), "set by code");
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark) {
  auto& rt = Widget("toggle", nullptr, 0, 0, 50, 50);
  rt.gameObject().AddComponent<Image>();
  auto& toggle = rt.gameObject().AddComponent<Toggle>();
  auto& mark = Stretched("mark", rt).gameObject().AddComponent<Image>();
  // The mark covers the whole toggle, so it must not take the click meant for the toggle.
  mark.SetRaycastTarget(false);
  toggle.SetGraphic(&mark);
  std::vector<bool> heard;
  toggle.onValueChanged().AddListener([&](bool on) { heard.push_back(on); });
  // A new toggle starts on, so the first tap turns it off and hides the mark.
  Tap({25, 25});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(mark.enabled());
  Tap({25, 25});
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

TEST_F(WidgetsTest, AHintNamesTheControlsLastUsed) {
  using engine::Input;
  using engine::InputKind;
  auto& text = Widget("hint", nullptr, 0, 0, 400, 50).gameObject().AddComponent<Text>();
  text.gameObject().AddComponent<InputHint>(
      HintTexts{"Press the arrow keys", "Swipe", "Push the D-pad"});
  // Checked before any frame has run: the hint sets its wording as soon as it is added.
  EXPECT_EQ(text.text(), "Press the arrow keys");
  Input::TouchDown(1, {600, 600});
  Frame();
  EXPECT_EQ(text.text(), "Swipe");
  // The finger is lifted in the same frame as the stick moves, and the hint goes to the stick.
  Input::TouchUp(1, {600, 600});
  Input::SetAxisOverride("Horizontal", 0.9f);
  Frame();
  EXPECT_EQ(text.text(), "Push the D-pad");
  // The stick is centred before the key goes down, leaving the key as the only control in use in
  // that frame.
  Input::SetAxisOverride("Horizontal", 0);
  Input::SetKey(Key::W, true);
  Frame();
  EXPECT_EQ(text.text(), "Press the arrow keys");
  // A kind without its own wording falls back on the keys'.
  text.GetComponent<InputHint>()->SetTexts(HintTexts{"Keys", "", ""});
  Input::SetLastInputKind(InputKind::Touch);
  Frame();
  EXPECT_EQ(text.text(), "Keys");
}

}  // namespace
