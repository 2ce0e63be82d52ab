// Input state with frame edges: downs and ups recorded as they arrive, cleared each frame.
#include "platform/input/input.hpp"

#include <array>
#include <string>

namespace engine {
namespace {

// Keeps one shared input state that backends write and game code reads. Key and button edges go
// straight into per-frame arrays, while text, scroll and pointer movement gather until BeginFrame
// publishes them as this frame's values. EndFrame wipes the edges and published text and scroll
// but leaves held keys, buttons and stick values alone. Events fed between EndFrame and the next
// BeginFrame therefore still count for the coming frame.
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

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
  std::string text;
  std::string textThisFrame;
  Vec2 scroll{0, 0};
  Vec2 scrollThisFrame{0, 0};
};

State& S() {
  static State s;
  return s;
}

// Indexes the key arrays unchecked, so k must be below Key::Count.
size_t K(Key k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }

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
int Input::touchCount() { return S().button[0] ? 1 : 0; }
bool Input::hasFocus() { return S().focus; }
// The view points into textThisFrame, so copy the text to keep it past EndFrame.
std::string_view Input::inputString() { return S().textThisFrame; }
Vec2 Input::mouseScrollDelta() { return S().scrollThisFrame; }

float Input::GetAxis(std::string_view name) {
  auto& s = S();
  // Two keys on the same side count once, and opposite sides cancel: Left with D gives -1 + 1 = 0.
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
    // Keys win over the stick; it is read when none are held or they cancel out.
    return k != 0 ? k : s.stickX;
  }
  if (name == "Vertical") {
    const float k = keys(Key::Down, Key::S, Key::Up, Key::W);
    return k != 0 ? k : s.stickY;
  }
  return 0;
}

void Input::BeginFrame() {
  auto& s = S();
  // Take the delta before moving the start mark, or it would be zero. From x = 100 to 130 it is
  // 30, which GetAxis reports as 3.
  s.pointerDelta = s.pointer - s.pointerAtFrameStart;
  s.pointerAtFrameStart = s.pointer;
  s.textThisFrame = std::move(s.text);
  // A moved-from string has unspecified contents, so clear it before new text is appended.
  s.text.clear();
  s.scrollThisFrame = s.scroll;
  s.scroll = Vec2(0);
}

void Input::EndFrame() {
  auto& s = S();
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.buttonDown.fill(false);
  s.buttonUp.fill(false);
  s.textThisFrame.clear();
  s.scrollThisFrame = Vec2(0);
}

void Input::SetPointer(Vec2 p) { S().pointer = p; }

void Input::PointerDown(int b, Vec2 p) {
  if (!ValidButton(b)) return;
  auto& s = S();
  s.pointer = p;
  s.button[static_cast<size_t>(b)] = true;
  s.buttonDown[static_cast<size_t>(b)] = true;
}

void Input::PointerUp(int b, Vec2 p) {
  if (!ValidButton(b)) return;
  auto& s = S();
  s.pointer = p;
  s.button[static_cast<size_t>(b)] = false;
  s.buttonUp[static_cast<size_t>(b)] = true;
}

void Input::SetKey(Key k, bool down) {
  auto& s = S();
  // Repeated reports of an unchanged state raise no edge, so key repeat doesn't look like new
  // presses. A press and release within one frame leaves both edges set and the key up.
  if (s.key[K(k)] == down) return;
  s.key[K(k)] = down;
  (down ? s.keyDown : s.keyUp)[K(k)] = true;
}

void Input::SetAxisOverride(std::string_view name, float v) {
  // Stick values persist until overwritten or Reset; other names are ignored.
  if (name == "Horizontal") S().stickX = v;
  if (name == "Vertical") S().stickY = v;
}

void Input::AddText(std::string_view utf8) { S().text.append(utf8); }
void Input::AddScroll(Vec2 notches) { S().scroll += notches; }
void Input::SetFocus(bool f) { S().focus = f; }
void Input::Reset() { S() = State{}; }

}  // namespace engine
