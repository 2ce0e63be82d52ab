// Swipes on the input surface, and the arrow keys, as world directions.
#include "harvest/level/touch_manager.hpp"

#include <cmath>

#include "platform/input/input.hpp"

void TouchManager::OnPointerDown(engine::ui::PointerEventData&) {}

void TouchManager::OnDrag(engine::ui::PointerEventData&) {}

// The whole gesture is judged here, from press to release, so the path between does not matter. A
// release on the press point has length 0; the check avoids dividing by zero and passes a zero
// vector on.
void TouchManager::OnPointerUp(engine::ui::PointerEventData& eventData) {
  const engine::Vec2 drag = eventData.position - eventData.pressPosition;
  const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
  const engine::Vec2 unit = length > 0 ? drag / length : engine::Vec2(0, 0);
  GetInputType(engine::Vec3(unit.x, unit.y, 0));
}

void TouchManager::Update() {
  using engine::Input;
  using engine::Key;
  // An unset KeysBlocked counts as not blocked, so keys work without a scene hooking it up.
  if (KeysBlocked && KeysBlocked()) return;
  if (Input::GetKeyDown(Key::Right)) GetInputType(engine::Vec3(1, 0, 0));
  if (Input::GetKeyDown(Key::Left)) GetInputType(engine::Vec3(-1, 0, 0));
  if (Input::GetKeyDown(Key::Up)) GetInputType(engine::Vec3(0, 1, 0));
  if (Input::GetKeyDown(Key::Down)) GetInputType(engine::Vec3(0, -1, 0));
}

engine::Vec3 TouchManager::Direction(engine::Vec3 dragVector) {
  const float x = std::fabs(dragVector.x);
  const float y = std::fabs(dragVector.y);
  // Exact diagonals and zero drags give no direction. A drag of (0.6, 0.8) leans to y and becomes
  // (0, 0, 1), since screen up is world +Z.
  if (x == y) return engine::Vec3(0, 0, 0);
  if (x > y) return dragVector.x > 0 ? engine::Vec3(1, 0, 0) : engine::Vec3(-1, 0, 0);
  return dragVector.y > 0 ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 0, -1);
}

void TouchManager::GetInputType(engine::Vec3 dragVector) { _onInput.Invoke(Direction(dragVector)); }
