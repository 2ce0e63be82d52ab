// Triangles for the image kinds of the draw list, so every renderer fills, slices and outlines
// images the same way (and tests can measure them without a GPU).
#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/ui_draw_list.hpp"

namespace engine::ui {

struct UiVertex {
  Vec2 position;  // screen pixels, origin bottom-left
  // Texture coordinates as the texture is stored: for textures made from an Image, v = 0 is the
  // image's first (top) row; for render targets v = 0 is the bottom row (the framebuffer's
  // order). RawImage uvRects are in picture space (0, 0 = bottom-left as shown) and are
  // converted accordingly.
  Vec2 uv;
  Vec4 color;
};

// Appends three vertices per triangle for an Image, SlicedImage, FilledImage or RawImage item:
// first the outline copies (when the item has an outline), then the image. Triangle winding is
// not fixed (radial fills turn either way): draw without face culling. Text items add nothing.
void AppendImageMesh(const UiDrawItem& item, std::vector<UiVertex>& out);

}  // namespace engine::ui
