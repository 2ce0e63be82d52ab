// Turning by a horizontal drag.
#include "farm/drag_rotate.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"

float DragRotate::ReadDrag() {
  // Only a held pointer drags; a mouse merely passing over the screen turns nothing.
  if (!engine::Input::GetMouseButton(0)) return 0;
  return engine::Input::GetAxis("Mouse X");
}

void DragRotate::LateUpdate() {
  x = ReadDrag();
  transform().Rotate({0, -(x * speed * engine::Time::deltaTime()), 0});
}
