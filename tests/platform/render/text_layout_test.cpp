// Text layout on the CPU: wrapping, line breaks, alignment, truncation, inline sprites sized to
// the line, carets, and the box stand-in when no font can be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/rich_text.hpp"

namespace {

using engine::LaidQuad;
using engine::TextLayout;
using engine::TextLayoutParams;
using engine::Vec2;
using engine::ui::TextAnchor;

TextLayoutParams Params(Vec2 size, float fontSize, TextAnchor a = TextAnchor::UpperLeft) {
  TextLayoutParams p;
  p.size = size;
  p.fontSize = fontSize;
  p.alignment = a;
  return p;
}

float MinX(const TextLayout& l, int line) {
  float x = 1e9f;
  for (const LaidQuad& q : l.quads)
    if (q.line == line) x = std::min(x, q.corners[0].x);
  return x;
}
float MaxX(const TextLayout& l, int line) {
  float x = -1e9f;
  for (const LaidQuad& q : l.quads)
    if (q.line == line) x = std::max(x, q.corners[1].x);
  return x;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::Fonts::Regular().loaded()) GTEST_SKIP() << "no font on this machine";
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksAtNewlinesAndSplitsLongWords) {
  TextLayout l;
  const std::string text = "one two three four five six";
  engine::LayoutText(text, Params({1000, 100}, 20), l);
  EXPECT_EQ(l.lineCount, 1);
  const float oneLine = l.extent.x;
  // About half the width: two or three lines, each starting with a whole word.
  engine::LayoutText(text, Params({oneLine * 0.55f, 100}, 20), l);
  ASSERT_GE(l.lineCount, 2);
  for (size_t start : l.lineStarts) EXPECT_TRUE(start == 0 || text[start - 1] == ' ');
  for (int i = 0; i < l.lineCount; ++i) EXPECT_LE(MaxX(l, i), oneLine * 0.55f + 2);
  // Hard breaks always break; a word wider than the line is cut where it must be.
  engine::LayoutText("a\nb\n\nc", Params({1000, 100}, 20), l);
  EXPECT_EQ(l.lineCount, 4);
  engine::LayoutText("abcdefghijklmnopqrstuvwxyz", Params({60, 100}, 20), l);
  EXPECT_GE(l.lineCount, 4);
  // Without wrapping lines run on.
  auto p = Params({oneLine * 0.3f, 100}, 20);
  p.wrap = false;
  engine::LayoutText(text, p, l);
  EXPECT_EQ(l.lineCount, 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    float left;     // expected start of the line's ink, as a fraction of the free width
    float topFree;  // expected free space above, as a fraction of the free height
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperCenter, 0.5f, 0},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::LowerCenter, 0.5f, 1},
  };
  TextLayout l;
  engine::LayoutText("Hello", Params({400, 200}, 30), l);
  const float inkLeft = MinX(l, 0), w = l.extent.x, h = l.extent.y;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    engine::LayoutText("Hello", Params({400, 200}, 30, c.anchor), l);
    EXPECT_NEAR(MinX(l, 0) - inkLeft, (400 - w) * c.left, 1.0f);
    // The block's top edge sits below the rectangle's top by the free share.
    const float scale = 30 / engine::FontFace::kBakeSize;
    const float top = l.quads.front().corners[0].y - engine::Fonts::Regular().Get('H').y0 * scale +
                      engine::Fonts::Regular().ascent() * scale;
    EXPECT_NEAR(200 - top, (200 - h) * c.topFree, 1.0f);
  }
}

TEST_F(TextLayoutTest, TruncationDropsLinesThatDoNotFit) {
  TextLayout l;
  auto p = Params({500, 50}, 20);
  engine::LayoutText("1\n2\n3\n4\n5", p, l);
  EXPECT_EQ(l.lineCount, 5);
  p.truncateVertical = true;
  engine::LayoutText("1\n2\n3\n4\n5", p, l);
  EXPECT_EQ(l.lineCount, 2);  // two 20 px lines fit in 50 px, a third does not
  p.size.y = 5;
  engine::LayoutText("1\n2", p, l);
  EXPECT_EQ(l.lineCount, 0);
  EXPECT_TRUE(l.quads.empty());
}

TEST_F(TextLayoutTest, InlineSpritesTakeTheLineHeightAndRunsKeepTheirColours) {
  engine::Image wide(40, 20);
  engine::Sprites::Register("Inline/3", wide);
  const auto runs =
      engine::ui::ParseRichText("Go <color=#00ff00>now</color> <sprite index=3>!", {1, 1, 1, 1});
  TextLayout l;
  engine::LayoutText(runs, Params({600, 100}, 24), l);
  const LaidQuad* sprite = nullptr;
  int green = 0, white = 0;
  for (const LaidQuad& q : l.quads) {
    if (q.kind == LaidQuad::Kind::Sprite) sprite = &q;
    if (q.kind == LaidQuad::Kind::Glyph && q.color == engine::Vec4(0, 1, 0, 1)) ++green;
    if (q.kind == LaidQuad::Kind::Glyph && q.color == engine::Vec4(1, 1, 1, 1)) ++white;
  }
  EXPECT_EQ(green, 3);
  EXPECT_EQ(white, 3);  // "Go" and "!"
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite, engine::Sprites::Find("Inline/3"));
  const auto& f = engine::Fonts::Regular();
  const float scale = 24 / engine::FontFace::kBakeSize;
  const float height = sprite->corners[3].y - sprite->corners[0].y;
  EXPECT_NEAR(height, (f.ascent() - f.descent()) * scale, 0.01f);
  EXPECT_NEAR(sprite->corners[1].x - sprite->corners[0].x, height * 2, 0.01f);
  // The "!" comes after the sprite.
  EXPECT_GT(l.quads.back().corners[0].x, sprite->corners[1].x);
}

TEST_F(TextLayoutTest, CaretSitsAfterTheLastCharacter) {
  TextLayout l;
  auto p = Params({300, 40}, 20);
  p.caret = true;
  engine::LayoutText("abc", p, l);
  ASSERT_EQ(l.quads.back().kind, LaidQuad::Kind::Caret);
  EXPECT_GE(l.quads.back().corners[0].x, MaxX(l, 0) - 3);
  engine::LayoutText("", p, l);
  ASSERT_EQ(l.quads.size(), 1u);
  EXPECT_NEAR(l.quads[0].corners[0].x, 0, 1e-3f);
}

TEST(TextUtf8, DecodesAndReplacesBrokenBytes) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xFF\xE2\x82";
  size_t i = 0;
  std::vector<uint32_t> cps;
  while (i < s.size()) cps.push_back(engine::NextCodepoint(s, i));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0xFFFD, 0xFFFD}));
}

TEST(TextWithoutFont, DrawsBoxesAndSaysSo) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
  engine::Log::ClearRecent();
  engine::Fonts::SetSearchPaths({"/nonexistent-font-folder"});
  TextLayout l;
  engine::LayoutText("Hi there", Params({400, 100}, 20), l);
  EXPECT_FALSE(engine::Fonts::Regular().loaded());
  EXPECT_FALSE(engine::Fonts::IsDistanceField());
  EXPECT_EQ(l.quads.size(), 7u);  // a box per visible character
  bool logged = false;
  for (const auto& line : engine::Log::Recent())
    logged |= line.find("No font") != std::string::npos;
  EXPECT_TRUE(logged);
  engine::Fonts::SetSearchPaths(engine::Fonts::DefaultSearchPaths());
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
}

}  // namespace
