// Buttons, toggles, sliders and input fields.
#include "platform/ui/selectable.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

// ---------------------------------------------------------------------------------------------
// Selectable

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Dropping the held pointers keeps the widget from looking pressed when it is made interactable
  // again.
  if (!on) pressedBy_ = 0;
  ApplyTint();
}

// Walks from this object up to the root, and one enabled group that is not interactable is enough
// to refuse.
bool Selectable::IsInteractable() const {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  for (Transform* t = &transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable()) return false;
      // The flag is acted on only after this object's remaining groups are checked, since ignoring
      // parents does not excuse groups beside it.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) break;
  }
  return true;
}

// The graphic set explicitly comes first; without one, the Graphic on the same object is used.
Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // Disabled takes precedence over pressed, and pressed over normal.
  g->SetTint(!IsInteractable() ? disabledColor_ : isPressed() ? pressedColor_ : normalColor_);
}

void Selectable::Refresh() { ApplyTint(); }

// One bit per pointer lets several fingers hold the same widget, which stays pressed until the
// last lifts. The mouse maps to bit 0 and finger 2 to bit 3.
uint32_t Selectable::PointerBit(int pointerId) {
  // The mouse (-1) and fingers 0..30; a finger beyond that shares the last bit.
  return uint32_t{1} << std::clamp(pointerId + 1, 0, 31);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != 0) return;
  if (IsInteractable())
    pressedBy_ |= PointerBit(data.pointerId);
  else
    pressedBy_ = 0;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != 0) return;
  // The bit is cleared without asking IsInteractable, so a press also ends on a widget that was
  // disabled while held.
  pressedBy_ &= ~PointerBit(data.pointerId);
  ApplyTint();
}

void Selectable::OnDisable() {
  pressedBy_ = 0;
  // The normal colour is set directly because ApplyTint picks the disabled one for a component
  // that is not active and enabled.
  if (Graphic* g = targetGraphic()) g->SetTint(normalColor_);
}

// ---------------------------------------------------------------------------------------------
// Button and Toggle

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button == 0 && IsInteractable()) onClick_.Invoke();
}

void Toggle::SetIsOn(bool on) {
  // An unchanged value ends here, so a listener that sets the same state again causes no endless
  // round of events.
  if (on == isOn_) return;
  isOn_ = on;
  Refresh();
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  Refresh();
}

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::SetGraphic(Graphic* g) {
  graphic_.Reset(g);
  Refresh();
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button == 0 && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Refresh() {
  Selectable::Refresh();
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

// ---------------------------------------------------------------------------------------------
// Slider

namespace {
bool Horizontal(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::Clamped(float v) const {
  // The bounds are sorted because std::clamp needs them in order, while the setters allow a
  // minimum above the maximum.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // NaN would pass through std::clamp unchanged, so it becomes the lower bound.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  const bool changed = v != value_;
  value_ = v;
  // Redrawn even for an unchanged value, because a new minimum or maximum moves its place on the
  // track.
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  // Setting the value again pulls it into the new range: with a value of 8, a maximum of 5 makes
  // it 5 and notifies listeners.
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}
void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reports 0. Reversed bounds work: from 10 to 0, a
  // value of 4 gives 0.6.
  if (std::fabs(max_ - min_) < 1e-9f) return 0;
  return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
  // NaN is ignored here and the value kept; passed on, it would end up as the lower bound.
  if (std::isnan(n)) return;
  SetValue(min_ + (max_ - min_) * Mathf::Clamp01(n));
}

RectTransform* Slider::fillRect() const { return fill_.get(); }
RectTransform* Slider::handleRect() const { return handle_.get(); }

void Slider::SetFillRect(RectTransform* r) {
  fill_.Reset(r);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handle_.Reset(r);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = Horizontal(direction_) ? 0 : 1;
  const bool reversed = Reversed(direction_);
  const float n = normalizedValue();
  if (RectTransform* f = fill_.get()) {
    Vec2 lo = f->anchorMin(), hi = f->anchorMax();
    // Only the slider's axis changes; the other anchors stay as set. At 0.25 the fill spans 0 to
    // 0.25, or 0.75 to 1 when reversed.
    lo[axis] = reversed ? 1 - n : 0;
    hi[axis] = reversed ? 1 : n;
    if (lo != f->anchorMin() || hi != f->anchorMax()) f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handle_.get()) {
    Vec2 lo = h->anchorMin(), hi = h->anchorMax();
    // Both anchors meet at one point, so the handle keeps its own length along the axis.
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    if (lo != h->anchorMin() || hi != h->anchorMax()) h->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  RectTransform* area = nullptr;
  // Anchors are fractions of the parent's rectangle, so the pointer is measured in the parent of
  // the handle, or else of the fill, to land where the visuals go.
  if (RectTransform* h = handle_.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fill_.get()) area = f->parentRect();
  if (!area) area = GetComponent<RectTransform>();
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(screen, local)) return;
  const int axis = Horizontal(direction_) ? 0 : 1;
  const UiRect r = area->rect();
  const float length = r.size()[axis];
  if (std::fabs(length) < 1e-6f) return;
  // In an area starting at -100 with length 200, a local 50 gives 0.75, which a reversed direction
  // turns into 0.25.
  float n = Mathf::Clamp01((local[axis] - r.min()[axis]) / length);
  if (Reversed(direction_)) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base call records the press and tints the widget before the value jumps to the pointer.
  Selectable::OnPointerDown(data);
  if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::Refresh() {
  Selectable::Refresh();
  UpdateVisuals();
}

// ---------------------------------------------------------------------------------------------
// InputField

namespace {

// Length in bytes of the UTF-8 sequence a lead byte starts (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  // The top bits of the lead byte give the length: 0xC3 starts two bytes, 0xE2 three and 0xF0
  // four.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Splits UTF-8 into characters; a sequence cut short by the end of the string is dropped.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
    if (i + n > s.size()) break;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Drops ASCII control characters such as backspace and line ends; a multi-byte character passes
// unchecked.
bool Printable(std::string_view ch) {
  const auto c = static_cast<unsigned char>(ch[0]);
  return ch.size() > 1 || (c >= 0x20 && c != 0x7F);
}

// Counts characters, not bytes, so a limit of 3 keeps "año" although it takes four bytes. A limit
// of 0 means none.
std::string Truncate(std::string_view s, int limit) {
  std::string out;
  int count = 0;
  for (std::string_view ch : Characters(s)) {
    if (limit > 0 && count >= limit) break;
    out.append(ch);
    ++count;
  }
  return out;
}

}  // namespace

void InputField::Set(std::string s, bool notify) {
  s = Truncate(s, characterLimit_);
  const bool changed = s != text_;
  text_ = std::move(s);
  Refresh();
  if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string s) { Set(std::move(s), true); }
void InputField::SetTextWithoutNotify(std::string s) { Set(std::move(s), false); }

void InputField::SetCharacterLimit(int n) {
  characterLimit_ = std::max(0, n);
  // Setting the text again trims it to the new limit and notifies if anything was cut.
  Set(text_, true);
}

Text* InputField::textComponent() const { return textComponent_.get(); }
Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::SetTextComponent(Text* t) {
  textComponent_.Reset(t);
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_.Reset(g);
  Refresh();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  // Restarting the clock shows the caret at once.
  caretClock_ = 0;
  Refresh();
}

void InputField::DeactivateInputField() {
  // This guard keeps onEndEdit to one call per edit, even when losing the selection and pressing
  // Enter both lead here.
  if (!focused_) return;
  focused_ = false;
  Refresh();
  onEndEdit_.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Focus is dropped without onEndEdit, unlike in DeactivateInputField.
  focused_ = false;
  Refresh();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string typed;
  for (std::string_view ch : Characters(Input::inputString()))
    if (Printable(ch)) typed.append(ch);
  std::string next = text_ + typed;
  // Backspace acts after this frame's typing, so "ab" plus a typed "c" goes back to "ab". It
  // removes a whole character, however many bytes that takes.
  if (Input::GetKeyDown(Key::Backspace)) {
    const auto all = Characters(next);
    if (!all.empty()) next.resize(next.size() - all.back().size());
  }
  if (next != text_) Set(std::move(next), true);
  // Unscaled time keeps the caret blinking when game time is slowed or stopped.
  caretClock_ += gameObject().engine().unscaledDeltaTime();
  Refresh();
  if (Input::GetKeyDown(Key::Enter)) {
    EventSystem* es = EventSystem::current();
    // Selection is cleared only if this field holds it, so another object's selection survives.
    if (es && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
    DeactivateInputField();
  }
}

void InputField::Refresh() {
  Selectable::Refresh();
  if (Text* t = textComponent_.get()) {
    // Typed tags must appear as typed, not be applied as styling.
    t->SetRichText(false);
    t->SetText(text_);
    // The caret shows for the first half of each second.
    t->SetCaretVisible(focused_ && std::fmod(caretClock_, 1.0f) < 0.5f);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine::ui
