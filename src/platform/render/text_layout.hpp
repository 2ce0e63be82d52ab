// Lays rich text out inside a rectangle: runs of coloured (bold, italic) characters and inline
// sprites, line breaks, word wrapping, alignment and vertical truncation. Pure CPU work: the
// result is a list of quads in the rectangle's own units (origin bottom-left, y up) that the
// renderer maps onto the screen. Headless code can measure text with it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine {

struct Sprite;

struct TextLayoutParams {
  Vec2 size{100, 30};  // the rectangle to fill
  float fontSize = 14;
  float lineSpacing = 1;
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncateVertical = false;
  bool caret = false;
  std::string font;
};

struct LaidQuad {
  enum class Kind { Glyph, Sprite, Caret };
  Kind kind = Kind::Glyph;
  // Corners bottom-left, bottom-right, top-right, top-left (italics lean the top edge).
  std::array<Vec2, 4> corners{};
  // Glyphs: atlas coordinates (u left..right, t top..bottom as stored).
  float u0 = 0, t0 = 0, u1 = 0, t1 = 0;
  const Sprite* sprite = nullptr;  // Kind::Sprite
  Vec4 color{1, 1, 1, 1};
  int line = 0;
};

struct TextLayout {
  std::vector<LaidQuad> quads;
  int lineCount = 0;
  // Width of the widest line and height of the laid-out block, in the rectangle's units.
  Vec2 extent{0, 0};
  // The first code point of each line as a byte offset into the concatenated run text
  // (inline sprites count as no bytes), for input fields and tests.
  std::vector<size_t> lineStarts;
};

// Fills `out` (cleared first; its storage is reused).
void LayoutText(const std::vector<ui::TextRun>& runs, const TextLayoutParams& params,
                TextLayout& out);
// The same for plain text in one colour.
void LayoutText(std::string_view text, const TextLayoutParams& params, TextLayout& out);

// Decodes one UTF-8 code point at i and advances i; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
