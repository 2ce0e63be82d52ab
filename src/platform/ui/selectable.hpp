// The widgets the player presses: buttons, toggles, sliders and text input fields.
//
// A selectable is interactable when its own flag is on and no CanvasGroup above it (up to one
// that ignores its parents) has interaction off. It lays a tint over its target graphic (by
// default the graphic on its own object): the pressed colour while held, the disabled colour
// while not interactable.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class Graphic;
class RectTransform;
class Text;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The own flag and every CanvasGroup above agree, and the object is active.
  bool IsInteractable() const;
  // Held down by at least one pointer (two fingers on one button hold it until both lift).
  bool isPressed() const { return pressedBy_ != 0; }

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { target_.Reset(g); }

  Vec4 normalColor() const { return normalColor_; }
  void SetNormalColor(Vec4 c) { normalColor_ = c; }
  Vec4 pressedColor() const { return pressedColor_; }
  void SetPressedColor(Vec4 c) { pressedColor_ = c; }
  Vec4 disabledColor() const { return disabledColor_; }
  void SetDisabledColor(Vec4 c) { disabledColor_ = c; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}
  void OnDisable() override;

  // Brings the tint (and, in derived widgets, the driven parts) up to date. The layout pass
  // calls it every frame before drawing.
  virtual void Refresh();

 protected:
  void ApplyTint();

 private:
  static uint32_t PointerBit(int pointerId);
  bool interactable_ = true;
  uint32_t pressedBy_ = 0;  // one bit per pointer holding it
  Ref<Graphic> target_;
  Vec4 normalColor_{1, 1, 1, 1};
  Vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<>& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& data) override;

 private:
  UiEvent<> onClick_;
};

// A switch: a click flips isOn; the graphic (a check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const;
  void SetGraphic(Graphic* g);
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& data) override;
  void Refresh() override;

 private:
  bool isOn_ = true;
  Ref<Graphic> graphic_;
  UiEvent<bool> onValueChanged_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between min and max. The fill rect's anchors along the slider's axis span 0..value
// and the handle's anchors sit at the value, both inside their parents; pressing or dragging on
// the slider sets the value from the pointer's place along the handle's (or fill's) parent.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  float value() const { return value_; }
  // Clamped to min..max (rounded with wholeNumbers); listeners hear a change only.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 along min..max.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* r);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void Refresh() override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  UiEvent<float> onValueChanged_;
};

// A one-line text entry. Pressing it gives it focus; while focused it takes the text typed
// each frame (Input::inputString), Backspace removes the last character, Enter ends the edit.
// Pressing anywhere else also ends it. The text component shows the text (plain, no tags) and
// the placeholder shows while the text is empty.
class InputField : public Selectable {
 public:
  const std::string& text() const { return text_; }
  // Cut to the character limit; listeners hear a change only.
  void SetText(std::string s);
  void SetTextWithoutNotify(std::string s);
  // In characters (UTF-8 code points); 0 = no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n);

  Text* textComponent() const;
  void SetTextComponent(Text* t);
  Graphic* placeholder() const;
  void SetPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: onEndEdit hears the text.
  void DeactivateInputField();

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  void Update() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDisable() override;
  void Refresh() override;

 private:
  void Set(std::string s, bool notify);

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  float caretClock_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine::ui
