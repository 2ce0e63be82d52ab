// Rich-text parsing: colour, style and sprite tags, and broken tags shown as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rich_text.hpp"
#include "support/ui_helpers.hpp"

namespace {

using engine::Vec4;
using namespace engine::ui;

// Checks how tagged strings become lists of TextRun, and how those runs are coloured, turned into
// sprites and kept by a Text widget. T, S and Named build the expected runs and ExpectRuns
// compares them field by field, so a new case needs only an input and its runs. The sprite
// registry and the recent log are shared by the whole process, so the sprite test empties them
// around its own use. kBase matches none of the named colours, so a run that wrongly keeps or
// loses the base colour fails.
const Vec4 kBase{0.2f, 0.3f, 0.4f, 1};
const Vec4 kGreen{0, 1, 0, 1};
const Vec4 kRed{1, 0, 0, 1};
const Vec4 kBlue{0, 0, 1, 1};

TextRun T(std::string text, Vec4 color = kBase, bool bold = false) {
  TextRun r;
  r.text = std::move(text);
  r.color = color;
  r.bold = bold;
  return r;
}

TextRun S(std::string sheet, int index, Vec4 color = kBase) {
  TextRun r;
  r.kind = TextRun::Kind::Sprite;
  r.spriteSheet = std::move(sheet);
  r.spriteIndex = index;
  r.color = color;
  return r;
}

// A sprite asked for by name carries an empty sheet and index 0, so the parser must leave those
// two at these values when only a name is given.
TextRun Named(std::string name) {
  TextRun r = S("", 0);
  r.spriteName = std::move(name);
  return r;
}

struct Case {
  std::string input;
  std::vector<TextRun> runs;
};

// The size check is an ASSERT because it returns from this helper on a mismatch, so the loop never
// indexes past the shorter list. The calling test still carries on with its next case.
void ExpectRuns(const std::vector<TextRun>& got, const std::vector<TextRun>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].bold, want[i].bold);
    EXPECT_EQ(got[i].spriteSheet, want[i].spriteSheet);
    EXPECT_EQ(got[i].spriteIndex, want[i].spriteIndex);
    EXPECT_EQ(got[i].spriteName, want[i].spriteName);
    // One step of an 8-bit channel is 1/255, about 0.0039, so a tolerance of 0.001 absorbs float
    // rounding but still catches a channel that is off by one.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[i].color[c], want[i].color[c], 1e-3) << c;
  }
}

TEST(RichText, ParsesTagsIntoRuns) {
  const Vec4 orange{1, 128 / 255.0f, 0, 1};
  // Closing a tag returns to the style outside it: in the nested case "a" is blue, "b" is red
  // again and "c" is back to the base. Empty tag pairs leave no run, and neighbours of the same
  // style join, so "<b></b>a<b></b>b" gives the single run "ab". Three-digit colours double each
  // digit, so #abc reads as aa, bb, cc.
  const std::vector<Case> cases = {
      {"plain", {T("plain")}},
      {"", {}},
      {"<color=green>MAX</color>", {T("MAX", kGreen)}},
      {"Level <color=#FF8000>3</color>/<color=green>4</color>",
       {T("Level "), T("3", orange), T("/"), T("4", kGreen)}},
      {"<color=#ff800080>half", {T("half", {1, 128 / 255.0f, 0, 128 / 255.0f})}},
      {"<color=#abc>x", {T("x", {0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1})}},
      {"<color=\"red\">x</color>y", {T("x", kRed), T("y")}},
      {"<COLOR=Green>x</Color>", {T("x", kGreen)}},
      {"<color=red><color=blue>a</color>b</color>c", {T("a", kBlue), T("b", kRed), T("c")}},
      {"Buy\n<sprite=\"CashIcon\" index=0>2500", {T("Buy\n"), S("CashIcon", 0), T("2500")}},
      {"<sprite=\"AdsIcon\" index=0> Watch", {S("AdsIcon", 0), T(" Watch")}},
      {"<sprite index=10>", {S("", 10)}},
      {"<sprite=3>", {S("", 3)}},
      {"<sprite=\"CashIcon\">", {S("CashIcon", 0)}},
      {"<sprite name=\"coin\">", {Named("coin")}},
      {"<color=green><sprite index=1></color>", {S("", 1, kGreen)}},
      {"<b>bold</b> x", {T("bold", kBase, true), T(" x")}},
      {"<b></b>a<b></b>b", {T("ab")}},
      {"line<br>two", {T("line\ntwo")}},
      {"<<color=red>x", {T("<"), T("x", kRed)}},
      // Broken or unknown tags stay as written.
      {"<color=notacolor>x", {T("<color=notacolor>x")}},
      {"<color=#12>x", {T("<color=#12>x")}},
      {"<color=#GGHHII>x", {T("<color=#GGHHII>x")}},
      {"<color=>x", {T("<color=>x")}},
      {"<color=\"red>x", {T("<color=\"red>x")}},
      {"a </color> b", {T("a </color> b")}},
      {"</b>", {T("</b>")}},
      {"a < b", {T("a < b")}},
      {"<color=red", {T("<color=red")}},
      {"x <unknown>y</unknown>", {T("x <unknown>y</unknown>")}},
      {"<sprite>", {T("<sprite>")}},
      {"<sprite index=abc>", {T("<sprite index=abc>")}},
      {"<sprite index=-1>", {T("<sprite index=-1>")}},
      {"<sprite index=1 index=2>", {T("<sprite index=1 index=2>")}},
      {"<sprite=\"X\" foo=1>", {T("<sprite=\"X\" foo=1>")}},
      {"<spritex index=1>", {T("<spritex index=1>")}},
      {"<>", {T("<>")}},
  };
  for (const Case& c : cases) {
    // All cases share the assertions in ExpectRuns, so the input is added to the failure message
    // to tell which one broke.
    SCOPED_TRACE(c.input);
    ExpectRuns(ParseRichText(c.input, kBase), c.runs);
  }
}

TEST(RichText, PlainModeAndBaseAlpha) {
  ExpectRuns(ParseRichText("<color=red>x</color>", kBase, false), {T("<color=red>x</color>")});
  const Vec4 faded{1, 1, 1, 0.5f};
  // A colour tag replaces red, green and blue but does not undo the fade of the base: red has
  // alpha 1 of its own, yet "b" comes out with 0.5.
  ExpectRuns(ParseRichText("a<color=red>b", faded), {T("a", faded), T("b", {1, 0, 0, 0.5f})});
  // Sprites add nothing to the plain text, so the runs on either side of the icon meet directly.
  EXPECT_EQ(PlainText(ParseRichText("Buy\n<sprite index=0><color=green>5</color>", kBase)),
            "Buy\n5");
}

// Rewriting runs in place (what a label does every time its text changes) gives what a fresh
// parse gives, whatever the runs held before.
TEST(RichText, ParsingIntoOldRunsMatchesAFreshParse) {
  const Vec4 base(0.2f, 0.4f, 0.6f, 0.5f);
  const std::vector<std::string> texts = {"12%", "", "a <b>bold</b> word", "<sprite=3>",
                                          "no tags at all, long enough to leave the small buffer",
                                          "1 < 2"};
  // The list starts with a red run and a named sprite, then is carried through all twelve parses
  // without being reset. A colour, kind, sprite name or surplus run left over from the previous
  // text would show up as a difference.
  std::vector<TextRun> reused = ParseRichText("<color=red>x</color><sprite name=\"Coin\">", base);
  for (bool rich : {true, false})
    for (const std::string& t : texts) {
      ParseRichTextInto(t, base, rich, reused);
      // Exact equality is fine here, unlike in ExpectRuns, because both sides work out their
      // colours from the same input.
      EXPECT_EQ(reused, ParseRichText(t, base, rich)) << '"' << t << "\" rich " << rich;
    }
}

TEST(RichText, ColourValues) {
  struct ColorCase {
    const char* text;
    bool ok;
    Vec4 color;
  };
  // Four digits are the short form with alpha: #f0f8 expands to ff, 00, ff, 88, so alpha is 0x88 /
  // 255, about 0.53. Lengths such as 5 and 7 are refused, as are hex digits without the leading #.
  const ColorCase cases[] = {
      {"white", true, {1, 1, 1, 1}},
      {"black", true, {0, 0, 0, 1}},
      {"yellow", true, {1, 1, 0, 1}},
      {"blue", true, {0, 0, 1, 1}},
      {"grey", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"GRAY", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"#FFFFFF", true, {1, 1, 1, 1}},
      {"#00000000", true, {0, 0, 0, 0}},
      {"#f0f8", true, {1, 0, 1, 0x88 / 255.0f}},
      {"", false, {}},
      {"#", false, {}},
      {"#12345", false, {}},
      {"#1234567", false, {}},
      {"greenish", false, {}},
      {"00FF00", false, {}},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The start value lies outside 0 to 1, so a channel the parser reports as read but never
    // writes fails the comparison.
    Vec4 out(-1);
    EXPECT_EQ(ParseColor(c.text, out), c.ok);
    if (c.ok) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.color[i], 1e-3);
    }
  }
}

TEST(RichText, InlineSpritesResolveBySheetAndIndex) {
  engine::Sprites::Clear();
  const engine::Sprite* cash = engine::Sprites::Register("CashIcon", engine::Image(8, 8));
  const engine::Sprite* ten = engine::Sprites::Register("Inline/10", engine::Image(8, 8));
  const engine::Sprite* coin = engine::Sprites::Register("coin", engine::Image(8, 8));
  const engine::Sprite* ads1 = engine::Sprites::Register("AdsIcon/1", engine::Image(8, 8));
  // Index 0 of a sheet finds the sprite registered under the bare sheet name, while index 1 finds
  // "AdsIcon/1". An empty sheet stands for "Inline", so index 10 finds "Inline/10".
  EXPECT_EQ(ResolveInlineSprite(S("CashIcon", 0)), cash);
  EXPECT_EQ(ResolveInlineSprite(S("", 10)), ten);
  EXPECT_EQ(ResolveInlineSprite(Named("coin")), coin);
  EXPECT_EQ(ResolveInlineSprite(S("AdsIcon", 1)), ads1);
  // Emptied so that the last entry read below can only come from the lookup that misses.
  engine::Log::ClearRecent();
  const engine::Sprite* missing = ResolveInlineSprite(S("CashIcon", 3));
  // A miss still yields a usable sprite, and the log names the sheet and index that were asked
  // for. Both ASSERTs guard the next line, which dereferences the pointer or reads the last entry
  // of the log.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->name, "fallback");
  ASSERT_FALSE(engine::Log::Recent().empty());
  EXPECT_NE(engine::Log::Recent().back().find("CashIcon/3"), std::string::npos);
  engine::Sprites::Clear();
}

class TextWidgetTest : public testing_support::UiTest {};

TEST_F(TextWidgetTest, RunsFollowTextColourAndRichFlag) {
  auto& text = ImageAt("x", nullptr, 0, 0, 10, 10).gameObject().AddComponent<Text>();
  text.SetColor(kBase);
  text.SetText("a<color=red>b</color>");
  // Held through the colour and rich-text changes below, so the final check can show that newer
  // parses left this list alone.
  auto first = text.runs();
  EXPECT_EQ(text.runs(), first);  // parsed once until something changes
  ExpectRuns(*first, {T("a"), T("b", kRed)});
  text.SetColor(kBlue);
  // Only text outside the colour tag follows the widget's colour; "b" keeps the red its tag gave
  // it.
  ExpectRuns(*text.runs(), {T("a", kBlue), T("b", kRed)});
  text.SetRichText(false);
  ExpectRuns(*text.runs(), {T("a<color=red>b</color>", kBlue)});
  EXPECT_EQ(first->size(), 2u);  // a list handed out earlier is not changed under its holder
}

}  // namespace
