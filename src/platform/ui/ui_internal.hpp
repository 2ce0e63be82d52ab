// What the widget passes share inside the UI library: the flattened list of graphics in draw
// order with everything hit testing and drawing need.
#pragma once

#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class Graphic;

namespace detail {

struct GraphicNode {
  Graphic* graphic = nullptr;
  RectTransform* rect = nullptr;
  ScreenAffine affine;  // the widget's local plane to screen
  UiRect localRect;
  float alpha = 1;  // CanvasGroup alpha above and on it
  bool blocksRaycasts = true;
  bool drawn = true;  // false for a Mask's hidden graphic
  bool clipped = false;
  UiRect clip;
  int canvasOrder = 0;
};

// Every enabled graphic of every enabled root canvas, in draw order. Does not lay out.
void CollectGraphics(std::vector<GraphicNode>& out);
// Pointer targets under the point, top-most first, from a collected list.
std::vector<GameObject*> HitTest(const std::vector<GraphicNode>& nodes, Vec2 screen);

}  // namespace detail
}  // namespace engine::ui
