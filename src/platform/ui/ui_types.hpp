// Small value types shared by the widgets, the layout pass and the renderer's draw list.
#pragma once

#include <string>

#include "platform/core/math.hpp"

namespace engine::ui {

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upward, as on screen).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Edges count as inside, so two widgets sharing an edge both claim it.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  static UiRect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  static UiRect Intersect(const UiRect& a, const UiRect& b);
  bool operator==(const UiRect&) const = default;
};

inline UiRect UiRect::Intersect(const UiRect& a, const UiRect& b) {
  const Vec2 lo = glm::max(a.min(), b.min());
  Vec2 hi = glm::min(a.max(), b.max());
  hi = glm::max(hi, lo);
  return MinMax(lo, hi);
}

enum class ImageType { Simple, Sliced, Filled };

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left or Right; Vertical: Bottom or Top;
// Radial360: the edge the sweep starts from (Bottom, Right, Top, Left).
enum class FillOrigin { Left, Right, Bottom, Top };

// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One piece of parsed rich text: either a stretch of characters in one style, or one inline
// sprite. Line breaks stay inside the text as '\n'.
struct TextRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;        // UTF-8, for Kind::Text
  Vec4 color{1, 1, 1, 1};  // rgba 0..1: the text's colour, or the colour a tag set
  bool bold = false;
  bool italic = false;
  // Kind::Sprite: the sheet named in the tag ("" = the default sheet) and the index in it, or
  // a sprite given by its own name (then the sheet and index are unused).
  std::string spriteSheet;
  int spriteIndex = 0;
  std::string spriteName;
  bool operator==(const TextRun&) const = default;
};

}  // namespace engine::ui
