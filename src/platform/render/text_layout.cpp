// Rich-text layout: runs to positioned quads.
#include "platform/render/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/rich_text.hpp"

namespace engine {
namespace {

// Italic runs lean their glyphs by this much per unit of height.
constexpr float kItalicShear = 0.2f;
// Space either side of an inline sprite, as a fraction of the font size.
constexpr float kSpritePad = 0.06f;
// A tab advances as many spaces.
constexpr int kTabSpaces = 4;

// One unit of layout. Characters fill cp, glyph and face, sprites fill sprite, and a newline
// carries little beyond its byte offset, so its glyph stays null. The pointers are kept from step
// 1 to step 3 and must stay valid that long.
struct Element {
  enum class Kind { Char, Sprite, Newline };
  Kind kind = Kind::Char;
  uint32_t cp = 0;
  const Glyph* glyph = nullptr;
  const FontFace* face = nullptr;
  const Sprite* sprite = nullptr;
  Vec4 color{1, 1, 1, 1};
  bool italic = false;
  float advance = 0;
  float kern = 0;  // kerning against the element before it on the same line
  size_t byte = 0;
};

// Trailing spaces stay inside the range though the width leaves them out, so they still move the
// caret.
struct Line {
  size_t begin = 0, end = 0;  // elements [begin, end)
  float width = 0;            // without trailing spaces
};

bool IsSpace(const Element& e) {
  return e.kind == Element::Kind::Char && (e.cp == ' ' || e.cp == '\t');
}

// Scratch reused across calls: layout runs every frame for every visible text.
struct Scratch {
  std::vector<Element> elements;
  std::vector<Line> lines;
};

// One shared instance that each layout clears and refills, so layouts must not overlap, whether by
// nesting or from two threads.
Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

// Needs i < s.size(), and moves i forward by at least one byte whatever it finds, so a caller's
// loop ends. The bytes E2 82 AC give 2, then 130, then 8364, which is U+20AC.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int n = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    cp = c & 0x07;
  } else {
    // A stray continuation byte or an impossible lead byte is skipped alone.
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up the rest and yields one replacement
  // character.
  if (i + static_cast<size_t>(n) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    const unsigned char cc = b(i + static_cast<size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      // Stops on the offending byte without consuming it, so C3 41 gives U+FFFD and then a plain
      // 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

void LayoutText(std::string_view text, const TextLayoutParams& params, TextLayout& out) {
  // Kept between calls so the string's storage is reused; the run's colour and style stay at their
  // defaults.
  static std::vector<ui::TextRun> runs(1);
  runs[0].text.assign(text);
  LayoutText(runs, params, out);
}

void LayoutText(const std::vector<ui::TextRun>& runs, const TextLayoutParams& params,
                TextLayout& out) {
  out.quads.clear();
  out.lineStarts.clear();
  out.lineCount = 0;
  out.extent = Vec2(0);

  // The regular face sets the line metrics for bold runs too, so mixed lines stay evenly spaced.
  const FontFace& base = Fonts::ByName(params.font, false);
  const float scale = std::max(0.0f, params.fontSize) / FontFace::kBakeSize;
  const float ascent = base.ascent() * scale;
  const float descent = base.descent() * scale;
  const float lineH = base.lineHeight() * scale * params.lineSpacing;
  // Descent is negative below the baseline: ascent 10 and descent -3 make 13.
  const float spriteH = ascent - descent;

  // 1. Runs to elements with their advances.
  auto& els = scratch().elements;
  els.clear();
  size_t byte = 0;
  for (const ui::TextRun& run : runs) {
    if (run.kind == ui::TextRun::Kind::Sprite) {
      Element e;
      e.kind = Element::Kind::Sprite;
      e.sprite = ui::ResolveInlineSprite(run);
      e.color = run.color;
      const float aspect = e.sprite->h > 0
                               ? static_cast<float>(e.sprite->w) / static_cast<float>(e.sprite->h)
                               : 1.0f;
      // The sprite is as tall as the text and padded on both sides: 32x16 at height 50 and font
      // size 50 takes 100 + 6 = 106.
      e.advance = spriteH * aspect + 2 * kSpritePad * params.fontSize;
      e.byte = byte;
      els.push_back(e);
      continue;
    }
    const FontFace& face = Fonts::ByName(params.font, run.bold);
    size_t i = 0;
    while (i < run.text.size()) {
      const size_t at = i;
      const uint32_t cp = NextCodepoint(run.text, i);
      Element e;
      e.byte = byte + at;
      e.color = run.color;
      e.italic = run.italic;
      // Dropped after its offset was counted, so later byte offsets still match the source text.
      if (cp == '\r') continue;
      if (cp == '\n') {
        e.kind = Element::Kind::Newline;
        els.push_back(e);
        continue;
      }
      e.cp = cp;
      e.face = &face;
      // A tab borrows the space glyph and advances four times as far.
      e.glyph = &face.Get(cp == '\t' ? ' ' : cp);
      e.advance = e.glyph->advance * scale * (cp == '\t' ? kTabSpaces : 1);
      if (!els.empty()) {
        const Element& prev = els.back();
        // Kerning needs two neighbouring characters of one face; a sprite, a newline or a change
        // to bold breaks the pair.
        if (prev.kind == Element::Kind::Char && prev.face == &face)
          e.kern = face.Kerning(*prev.glyph, *e.glyph) * scale;
      }
      els.push_back(e);
    }
    byte += run.text.size();
  }

  // 2. Lines: hard breaks, then wrapping at spaces (or inside a word too long for a line).
  auto& lines = scratch().lines;
  lines.clear();
  const float maxW = params.size.x;
  // Closes the line [begin, end) and measures it without trailing spaces, so centred and
  // right-aligned text lines up on visible glyphs. The first element's kerning is ignored because
  // its neighbour is on another line.
  auto finish = [&](size_t begin, size_t end) {
    Line l{begin, end, 0};
    size_t last = end;
    while (last > begin && IsSpace(els[last - 1])) --last;
    float x = 0;
    for (size_t k = begin; k < last; ++k) x += (k == begin ? 0 : els[k].kern) + els[k].advance;
    l.width = x;
    lines.push_back(l);
  };
  size_t lineBegin = 0;
  float x = 0;
  size_t breakAt = 0;  // element after the last space on this line; 0 = none
  for (size_t k = 0; k < els.size(); ++k) {
    const Element& e = els[k];
    if (e.kind == Element::Kind::Newline) {
      // The newline itself belongs to no line, which keeps its null glyph out of step 3.
      finish(lineBegin, k);
      lineBegin = k + 1;
      x = 0;
      breakAt = 0;
      continue;
    }
    const float w = (k == lineBegin ? 0 : e.kern) + e.advance;
    // A space never starts a wrap, so it may hang past the edge, and k > lineBegin leaves at least
    // one element on a line however narrow the rectangle. The small slack keeps text that fits
    // exactly from wrapping through rounding.
    if (params.wrap && k > lineBegin && !IsSpace(e) && x + w > maxW + 1e-3f) {
      // With width 50 and every advance 10, "aaa bbb" overflows at the second b; the line closes
      // after the space with width 30, and "bb" begins the next at x = 20. Without a space, the
      // word is cut before the element that overflowed.
      if (breakAt > lineBegin) {
        finish(lineBegin, breakAt);
        lineBegin = breakAt;
      } else {
        finish(lineBegin, k);
        lineBegin = k;
      }
      x = 0;
      // Elements carried over from the old line are measured again, now with the first one's
      // kerning dropped.
      for (size_t j = lineBegin; j <= k; ++j)
        x += (j == lineBegin ? 0 : els[j].kern) + els[j].advance;
      breakAt = 0;
      continue;
    }
    x += w;
    if (IsSpace(e)) breakAt = k + 1;
  }
  // Runs even for empty text or after a final newline, so there is at least one line, possibly
  // empty.
  finish(lineBegin, els.size());

  // 3. Vertical placement.
  size_t shown = lines.size();
  const float blockOf1 = ascent - descent;
  if (params.truncateVertical) {
    // The first line needs its full height and each further one a line step: height 50, line
    // height 20 and step 15 leave room 30, so 2 + 1 = 3 lines.
    const float room = params.size.y - blockOf1;
    shown = room < -1e-3f
                ? 0
                : std::min(lines.size(), static_cast<size_t>(std::floor(room / lineH + 1e-3f)) + 1);
  }
  const float blockH = shown ? blockOf1 + lineH * static_cast<float>(shown - 1) : 0;
  const int row = static_cast<int>(params.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(params.alignment) % 3;  // 0 left, 1 centre, 2 right
  float top = params.size.y;
  // Equal space above and below: height 100 and block 40 put the top at 70, leaving 30 on each
  // side.
  if (row == 1) top = (params.size.y + blockH) * 0.5f;
  if (row == 2) top = blockH;

  out.lineCount = static_cast<int>(shown);
  out.extent.y = blockH;
  // Where the caret goes when no line is shown; otherwise the loop below overwrites it.
  float caretX = 0, caretBase = top - ascent;
  if (col == 1) caretX = params.size.x * 0.5f;
  if (col == 2) caretX = params.size.x;

  for (size_t li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    out.extent.x = std::max(out.extent.x, l.width);
    // An empty last line has no element to ask, so it starts at the total byte count.
    out.lineStarts.push_back(l.begin < els.size() ? els[l.begin].byte : byte);
    const float baseline = top - ascent - lineH * static_cast<float>(li);
    float pen = 0;
    if (col == 1) pen = (params.size.x - l.width) * 0.5f;
    if (col == 2) pen = params.size.x - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Element& e = els[k];
      if (k != l.begin) pen += e.kern;
      if (e.kind == Element::Kind::Sprite) {
        LaidQuad q;
        q.kind = LaidQuad::Kind::Sprite;
        q.sprite = e.sprite;
        q.color = e.color;
        q.line = static_cast<int>(li);
        // Takes the padding back off, leaving the quad at the sprite's own aspect.
        const float x0 = pen + kSpritePad * params.fontSize;
        const float x1 = pen + e.advance - kSpritePad * params.fontSize;
        const float y0 = baseline + descent, y1 = baseline + ascent;
        q.corners = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
        out.quads.push_back(q);
      } else if (e.glyph->visible && e.cp != '\t') {
        const Glyph& g = *e.glyph;
        // Comes before the atlas coordinates are copied, so the quad takes them as they stand
        // after baking.
        Fonts::EnsureBaked(g);
        LaidQuad q;
        q.color = e.color;
        q.line = static_cast<int>(li);
        q.u0 = g.u0;
        q.u1 = g.u1;
        q.t0 = g.t0;
        q.t1 = g.t1;
        const float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
        const float y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
        // The shift grows with height from the baseline: a top at 10 moves right by 2, a bottom at
        // -3 left by 0.6. Advances are unaffected.
        const float s0 = e.italic ? (g.y0 * scale) * kItalicShear : 0;
        const float s1 = e.italic ? (g.y1 * scale) * kItalicShear : 0;
        q.corners = {Vec2(x0 + s0, y0), Vec2(x1 + s0, y0), Vec2(x1 + s1, y1), Vec2(x0 + s1, y1)};
        out.quads.push_back(q);
      }
      pen += e.advance;
    }
    // The last shown line wins, so the caret follows its final element, trailing spaces included.
    caretX = pen;
    caretBase = baseline;
  }

  if (params.caret) {
    LaidQuad q;
    q.kind = LaidQuad::Kind::Caret;
    q.color = runs.empty() ? Vec4(1) : runs.back().color;
    q.line = shown ? static_cast<int>(shown - 1) : 0;
    // Seven percent of the font size but at least one unit: size 100 gives 7, size 14 gives 1
    // rather than 0.98.
    const float w = std::max(1.0f, params.fontSize * 0.07f);
    const float y0 = caretBase + descent, y1 = caretBase + ascent;
    q.corners = {Vec2(caretX, y0), Vec2(caretX + w, y0), Vec2(caretX + w, y1), Vec2(caretX, y1)};
    out.quads.push_back(q);
  }
}

}  // namespace engine
