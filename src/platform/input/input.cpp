// Input state with frame edges: downs and ups recorded as they arrive, cleared each frame.
#include "platform/input/input.hpp"

#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Buttons 0 to 2 exist; ValidButton turns away other numbers before they index the arrays.
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
// More fingers than a hand has are ignored until one lifts.
constexpr int kFingers = 10;
// A stick pushed less than this is resting, not a player picking up the gamepad.
constexpr float kStickWake = 0.35f;

struct Finger {
  bool used = false;
  int64_t device = 0;
  PointerState state;
};

// The event functions write here and the getters read from here. Held flags last until the
// matching up, while the down and up flags last until EndFrame.
struct State {
  std::array<bool, kKeys> key{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyUp{};
  std::array<bool, kButtons> button{};
  std::array<bool, kButtons> buttonDown{};
  std::array<bool, kButtons> buttonUp{};
  Vec2 pointer{0, 0};
  Vec2 pointerAtFrameStart{0, 0};
  Vec2 pointerDelta{0, 0};
  float stickX = 0, stickY = 0;
  bool focus = true;
  // Text and scroll gather here as events arrive; BeginFrame hands them over to the ThisFrame
  // copies that the getters read.
  std::string text;
  std::string textThisFrame;
  Vec2 scroll{0, 0};
  Vec2 scrollThisFrame{0, 0};
  PointerState mouse{Input::kMousePointer, {0, 0}, false, false, false};
  // A finger's slot is its id; `order` lists the used slots in the order they touched.
  std::array<Finger, kFingers> fingers{};
  std::array<int, kFingers> order{};
  int fingerCount = 0;
  // The finger that stands in for the single pointer, or -1.
  int primary = -1;
  InputKind kind = InputKind::Keyboard;
};

State& S() {
  static State s;
  return s;
}

// There is no range check here, so callers must pass a real key, below Key::Count.
size_t K(Key k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }

// The slot of a finger that is still down (not one lifted this frame), or -1.
int HeldSlot(int64_t device) {
  auto& s = S();
  for (int i = 0; i < s.fingerCount; ++i) {
    const Finger& f = s.fingers[static_cast<size_t>(s.order[static_cast<size_t>(i)])];
    if (f.device == device && f.state.held) return s.order[static_cast<size_t>(i)];
  }
  return -1;
}

// The single pointer's button 0, as the mouse and the first finger both press it.
void SinglePointer(bool down, Vec2 p) {
  auto& s = S();
  s.pointer = p;
  s.button[0] = down;
  (down ? s.buttonDown : s.buttonUp)[0] = true;
}

}  // namespace

bool Input::GetKey(Key k) { return S().key[K(k)]; }
bool Input::GetKeyDown(Key k) { return S().keyDown[K(k)]; }
bool Input::GetKeyUp(Key k) { return S().keyUp[K(k)]; }
Vec2 Input::mousePosition() { return S().pointer; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().button[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) {
  return ValidButton(b) && S().buttonDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
  return ValidButton(b) && S().buttonUp[static_cast<size_t>(b)];
}
// The mouse counts as one touch while button 0 is held. Fingers lifted this frame are left out,
// though pointerCount still includes them until EndFrame.
int Input::touchCount() {
  auto& s = S();
  int n = s.mouse.held ? 1 : 0;
  for (int i = 0; i < s.fingerCount; ++i)
    if (s.fingers[static_cast<size_t>(s.order[static_cast<size_t>(i)])].state.held) ++n;
  return n;
}

int Input::pointerCount() { return 1 + S().fingerCount; }

// Index 0 is the mouse and 1 onwards are fingers in touch order; an index out of range also gives
// the mouse. The reference points into live state, and a finger's index can shift at EndFrame.
const PointerState& Input::pointer(int index) {
  auto& s = S();
  if (index <= 0 || index > s.fingerCount) return s.mouse;
  return s.fingers[static_cast<size_t>(s.order[static_cast<size_t>(index - 1)])].state;
}

InputKind Input::lastInputKind() { return S().kind; }
void Input::SetLastInputKind(InputKind kind) { S().kind = kind; }
bool Input::hasFocus() { return S().focus; }
std::string_view Input::inputString() { return S().textThisFrame; }
Vec2 Input::mouseScrollDelta() { return S().scrollThisFrame; }

// Opposite keys cancel to 0, and at 0 the stick's value is used, so Left and D held together leave
// the stick in charge. Unknown names read 0.
float Input::GetAxis(std::string_view name) {
  auto& s = S();
  auto keys = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0;
    if (s.key[K(neg1)] || s.key[K(neg2)]) v -= 1;
    if (s.key[K(pos1)] || s.key[K(pos2)]) v += 1;
    return v;
  };
  if (name == "Mouse X") return s.pointerDelta.x * kAxisScale;
  if (name == "Mouse Y") return s.pointerDelta.y * kAxisScale;
  if (name == "Horizontal") {
    const float k = keys(Key::Left, Key::A, Key::Right, Key::D);
    return k != 0 ? k : s.stickX;
  }
  if (name == "Vertical") {
    const float k = keys(Key::Down, Key::S, Key::Up, Key::W);
    return k != 0 ? k : s.stickY;
  }
  return 0;
}

// Fixes the frame's movement, text and scroll: a pointer that went from x 100 to 130 since the
// last call gives a delta of 30. Events arriving after this call count towards the next frame's
// values.
void Input::BeginFrame() {
  auto& s = S();
  s.pointerDelta = s.pointer - s.pointerAtFrameStart;
  s.pointerAtFrameStart = s.pointer;
  s.textThisFrame = std::move(s.text);
  // A moved-from string has unspecified contents, so it is emptied explicitly.
  s.text.clear();
  s.scrollThisFrame = s.scroll;
  s.scroll = Vec2(0);
}

// Must run after the frame's readers, as it wipes the edges they look for. Held keys and buttons
// stay as they are.
void Input::EndFrame() {
  auto& s = S();
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.buttonDown.fill(false);
  s.buttonUp.fill(false);
  s.textThisFrame.clear();
  s.scrollThisFrame = Vec2(0);
  s.mouse.pressed = s.mouse.released = false;
  // Fingers lifted this frame leave the list; the rest keep their order.
  int kept = 0;
  // Compacts the list in place: with order 2, 0, 1 and slot 0 lifted, it becomes 2, 1. The write
  // position never passes the read position, so no unread entry is overwritten.
  for (int i = 0; i < s.fingerCount; ++i) {
    const int slot = s.order[static_cast<size_t>(i)];
    Finger& f = s.fingers[static_cast<size_t>(slot)];
    f.state.pressed = f.state.released = false;
    if (f.state.held)
      s.order[static_cast<size_t>(kept++)] = slot;
    else
      f.used = false;
  }
  s.fingerCount = kept;
}

void Input::SetPointer(Vec2 p) {
  auto& s = S();
  s.pointer = p;
  s.mouse.position = p;
}

// Any mouse press marks the player as on keyboard, the kind shared by mouse and keys. Only button
// 0 also drives the mouse's PointerState.
void Input::PointerDown(int b, Vec2 p) {
  if (!ValidButton(b)) return;
  auto& s = S();
  s.mouse.position = p;
  s.kind = InputKind::Keyboard;
  if (b == 0) {
    s.mouse.held = s.mouse.pressed = true;
    SinglePointer(true, p);
    return;
  }
  s.pointer = p;
  s.button[static_cast<size_t>(b)] = true;
  s.buttonDown[static_cast<size_t>(b)] = true;
}

void Input::PointerUp(int b, Vec2 p) {
  if (!ValidButton(b)) return;
  auto& s = S();
  s.mouse.position = p;
  if (b == 0) {
    s.mouse.held = false;
    s.mouse.released = true;
    SinglePointer(false, p);
    return;
  }
  s.pointer = p;
  s.button[static_cast<size_t>(b)] = false;
  s.buttonUp[static_cast<size_t>(b)] = true;
}

// Takes the lowest free slot. A slot lifted this frame stays used until EndFrame, so a quick
// second tap by the same device id gets another slot and the first release can still be read.
void Input::TouchDown(int64_t device, Vec2 p) {
  auto& s = S();
  s.kind = InputKind::Touch;
  if (HeldSlot(device) >= 0) {  // a second down without an up: the finger only moved
    TouchMove(device, p);
    return;
  }
  int slot = 0;
  while (slot < kFingers && s.fingers[static_cast<size_t>(slot)].used) ++slot;
  if (slot == kFingers) return;
  Finger& f = s.fingers[static_cast<size_t>(slot)];
  f.used = true;
  f.device = device;
  f.state = PointerState{slot, p, true, true, false};
  // Each listed finger owns a distinct used slot, so the count cannot pass kFingers.
  s.order[static_cast<size_t>(s.fingerCount++)] = slot;
  // Only a new touch becomes primary. If the first finger lifts while a second stays down, the
  // second does not take over the single pointer.
  if (s.primary < 0) {
    s.primary = slot;
    SinglePointer(true, p);
  }
}

void Input::TouchMove(int64_t device, Vec2 p) {
  auto& s = S();
  const int slot = HeldSlot(device);
  if (slot < 0) return;
  s.fingers[static_cast<size_t>(slot)].state.position = p;
  if (slot == s.primary) s.pointer = p;
}

// Marks the finger released but keeps it listed, so readers see the release before EndFrame drops
// it. An unknown or already lifted device is ignored.
void Input::TouchUp(int64_t device, Vec2 p) {
  auto& s = S();
  const int slot = HeldSlot(device);
  if (slot < 0) return;
  PointerState& st = s.fingers[static_cast<size_t>(slot)].state;
  st.position = p;
  st.held = false;
  st.released = true;
  if (slot == s.primary) {
    s.primary = -1;
    SinglePointer(false, p);
  }
}

// Goes through TouchUp so that each held finger, and the single pointer, reports an ordinary
// release. TouchUp leaves the list's length and order alone, so the loop's indices stay valid.
void Input::CancelTouches() {
  auto& s = S();
  for (int i = s.fingerCount - 1; i >= 0; --i) {
    const Finger& f = s.fingers[static_cast<size_t>(s.order[static_cast<size_t>(i)])];
    if (f.state.held) TouchUp(f.device, f.state.position);
  }
}

void Input::SetKey(Key k, bool down) {
  auto& s = S();
  if (down) s.kind = InputKind::Keyboard;
  // A repeated down for a held key raises no new edge, so GetKeyDown reports one press however
  // long the key is held.
  if (s.key[K(k)] == down) return;
  s.key[K(k)] = down;
  (down ? s.keyDown : s.keyUp)[K(k)] = true;
}

// The stick value is kept until the next call. A push of 0.2 still steers but leaves the input
// kind alone; 0.35 or more either way switches it to gamepad.
void Input::SetAxisOverride(std::string_view name, float v) {
  if (name == "Horizontal") S().stickX = v;
  if (name == "Vertical") S().stickY = v;
  if (std::fabs(v) >= kStickWake) S().kind = InputKind::Gamepad;
}

void Input::AddText(std::string_view utf8) { S().text.append(utf8); }
void Input::AddScroll(Vec2 notches) { S().scroll += notches; }
void Input::SetFocus(bool f) { S().focus = f; }
// Held keys, buttons and fingers are dropped without raising up edges.
void Input::Reset() { S() = State{}; }

}  // namespace engine
