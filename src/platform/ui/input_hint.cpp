// Hints that follow the input in use.
#include "platform/ui/input_hint.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"

namespace engine::ui {

// Picks the hint text for the kind of input last used and hands it to the Text on the same object,
// writing only when that kind changes or a caller forces it.
const std::string& HintTexts::For(InputKind kind) const {
  switch (kind) {
    case InputKind::Touch:
      return touch.empty() ? keys : touch;
    case InputKind::Gamepad:
      return gamepad.empty() ? keys : gamepad;
    case InputKind::Keyboard:
      break;
  }
  return keys;
}

void InputHint::SetTexts(HintTexts texts) {
  texts_ = std::move(texts);
  if (isActiveAndEnabled()) Apply(true);
}

void InputHint::Apply(bool always) {
  const InputKind kind = Input::lastInputKind();
  // LateUpdate passes false, so an unchanged kind ends the call here.
  if (!always && kind == shown_) return;
  shown_ = kind;
  if (Text* text = GetComponent<Text>()) text->SetText(texts_.For(kind));
}

}  // namespace engine::ui
