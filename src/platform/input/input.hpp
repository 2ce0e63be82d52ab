// Input as the game reads it: the pointers (the mouse and every finger), keys, axes, focus.
// Backends feed events between frames or in their PollInput hook; the frame loop calls
// BeginFrame after polling and EndFrame at the end, so "went down this frame" holds for
// exactly the frame that saw the event.
//
// Two views of the pointers. The event system routes each pointer on its own (`pointer(i)`):
// the mouse, and each finger under a small id of its own from the moment it touches until it
// lifts, so pedals, a wheel and buttons can be held together. The single-pointer reads
// (`mousePosition`, `GetMouseButton`, "Mouse X") are the mouse, or the first finger down while
// it stays down, for code that reads the whole screen as one pointer (a drag anywhere).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/math.hpp"

namespace engine {

// Keys the game uses; backends map their own codes onto these.
enum class Key {
  None,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  C,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  Q,
  E,
  R,
  F,
  H,
  P,
  M,
  F11,
  Shift,
  Ctrl,
  Alt,
  Delete,
  Home,
  End,
  Count
};

// One pointer as the event system sees it this frame.
struct PointerState {
  int id = 0;  // Input::kMousePointer, or a finger's id (0, 1, ...: the lowest free one)
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

// What the player last used, for hints that name the right controls.
enum class InputKind { Keyboard, Touch, Gamepad };

struct Input {
  // --- read by game code
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  // Pointer in screen pixels, origin bottom-left.
  static Vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointers held down now: fingers, and the mouse's main button.
  static int touchCount();
  static constexpr int kMousePointer = -1;
  // The pointers this frame: the mouse first (always there), then each finger that is down or
  // lifted this frame, in the order they touched.
  static int pointerCount();
  static const PointerState& pointer(int index);
  // The kind of input that last pressed, typed or moved a stick (the mouse counts as the
  // keyboard's); a backend sets the first guess (a touch screen, say).
  static InputKind lastInputKind();
  // "Mouse X" / "Mouse Y": pointer movement this frame in pixels scaled by kAxisScale;
  // "Horizontal" / "Vertical": -1..1 from arrows/WASD (and a gamepad stick when present).
  static float GetAxis(std::string_view name);
  static bool hasFocus();
  // Text typed this frame (UTF-8), for input fields.
  static std::string_view inputString();
  // Wheel movement this frame in notches (y > 0: turned away from the player; x: tilt right).
  static Vec2 mouseScrollDelta();

  static constexpr float kAxisScale = 0.1f;

  // --- fed by backends and tests
  static void BeginFrame();
  static void EndFrame();
  static void SetPointer(Vec2 screenPos);
  static void PointerDown(int button, Vec2 screenPos);
  static void PointerUp(int button, Vec2 screenPos);
  // A finger, by the device's own id for it. The first finger down also moves the single
  // pointer and its button 0 until it lifts.
  static void TouchDown(int64_t finger, Vec2 screenPos);
  static void TouchMove(int64_t finger, Vec2 screenPos);
  static void TouchUp(int64_t finger, Vec2 screenPos);
  // Every finger lifted where it is (the window lost the touches).
  static void CancelTouches();
  static void SetLastInputKind(InputKind kind);
  static void SetKey(Key k, bool down);
  static void SetAxisOverride(std::string_view name, float value);  // gamepad sticks
  static void AddText(std::string_view utf8);
  static void AddScroll(Vec2 notches);
  static void SetFocus(bool focused);
  static void Reset();
};

}  // namespace engine
