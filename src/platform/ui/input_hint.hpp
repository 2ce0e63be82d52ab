// A hint that names the controls in use: the text of its object's Text follows the kind of
// input the player last used (Input::lastInputKind), so a phone speaks of the on-screen
// controls, a keyboard of keys and a gamepad of its buttons, switching as soon as the player
// picks up another.
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/input/input.hpp"

namespace engine::ui {

struct HintTexts {
  std::string keys;     // keyboard and mouse
  std::string touch;    // a touch screen
  std::string gamepad;  // a gamepad
  const std::string& For(InputKind kind) const;
};

class InputHint : public Component {
 public:
  explicit InputHint(HintTexts texts = {}) : texts_(std::move(texts)) {}
  void SetTexts(HintTexts texts);
  const HintTexts& texts() const { return texts_; }

  void OnEnable() override { Apply(true); }
  void LateUpdate() override { Apply(false); }

 private:
  void Apply(bool always);
  HintTexts texts_;
  InputKind shown_ = InputKind::Keyboard;
};

}  // namespace engine::ui
