// The widgets as the renderer draws them: one flat item per visible graphic, in draw order.
//
// ui::CollectDrawList() (ui_system.hpp) lays the canvases out and fills a vector of these,
// back to front: canvases by sortingOrder, then each canvas depth-first in hierarchy order, a
// parent before its children and later siblings over earlier ones. The renderer draws them in
// that order with blending and no depth test. Nothing here points into live widgets except
// `sprite` (the sprite table keeps sprites alive) and `source` (for debugging only), so a list
// may be kept for the rest of the frame.
//
// Coordinates are screen pixels with the origin at the bottom-left of the screen.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class UiDrawKind {
  Image,        // sprite stretched over the quad
  SlicedImage,  // nine-slice: sprite->border (pixels) kept at its size, the middle stretched
  FilledImage,  // only fillAmount of the quad, by fillMethod from fillOrigin
  RawImage,     // texture (may be a render target) with uvRect
  Text,         // runs laid out inside the quad
};

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;

  // The element's rectangle on screen after every scale and rotation above it, counter-clockwise
  // from the bottom-left corner of its own rectangle: [0] bottom-left, [1] bottom-right,
  // [2] top-right, [3] top-left. With preserveAspect the quad is already shrunk to the sprite's
  // aspect. Text is laid out in this quad.
  std::array<Vec2, 4> corners{};
  // The rectangle's size in the element's own units (before scales): slicing borders and font
  // sizes are in these units. Screen pixels per unit along each edge = |corner edge| / localSize.
  Vec2 localSize{0, 0};

  // rgba 0..1: the graphic's colour x its button tint, alpha x every CanvasGroup alpha above it.
  // For text this multiplies each run's own colour.
  Vec4 color{1, 1, 1, 1};

  // --- Image, SlicedImage, FilledImage: never null (the white sprite when the image has none).
  const Sprite* sprite = nullptr;
  bool fillCenter = true;  // sliced: false leaves the middle empty
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;       // 0..1
  bool fillClockwise = true;  // radial fills

  // --- RawImage: null draws the colour alone. uvRect is x, y, width, height in the texture's
  // uv space (0, 0, 1, 1 = the whole texture).
  TexturePtr texture;
  Vec4 uvRect{0, 0, 1, 1};

  // --- Text: runs in order, each with its own colour (multiplied by `color`) and inline
  // sprites; '\n' breaks a line. Shared with the Text widget until its text changes.
  std::shared_ptr<const std::vector<TextRun>> runs;
  std::string font;       // "" = the default font
  float fontSize = 14;    // in local units (see localSize)
  float lineSpacing = 1;  // multiple of the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;               // false: lines run past the right edge
  bool truncateVertical = false;  // true: lines that do not fit the height are dropped
  bool caret = false;             // draw a text caret after the last character (focused fields)

  // --- clipping (Mask, RectMask2D, scroll viewports): draw only inside clipRect.
  bool clipped = false;
  UiRect clipRect;

  // --- Outline effect: the shape drawn four more times, under it, offset by (+-x, +-y)
  // screen pixels, in outlineColor (alpha already multiplied like `color`).
  bool outline = false;
  Vec4 outlineColor{0, 0, 0, 0.5f};
  Vec2 outlineOffset{1, -1};

  int canvasSortingOrder = 0;
  const GameObject* source = nullptr;  // the widget's object; for debugging and tests
};

}  // namespace engine::ui
