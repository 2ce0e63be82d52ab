// Input as the game reads it: one pointer (mouse or first touch), keys, axes, focus.
// Backends feed events between frames or in their PollInput hook; the frame loop calls
// BeginFrame after polling and EndFrame at the end, so "went down this frame" holds for
// exactly the frame that saw the event.
#pragma once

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
  static int touchCount();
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
  static void SetKey(Key k, bool down);
  static void SetAxisOverride(std::string_view name, float value);  // gamepad sticks
  static void AddText(std::string_view utf8);
  static void AddScroll(Vec2 notches);
  static void SetFocus(bool focused);
  static void Reset();
};

}  // namespace engine
