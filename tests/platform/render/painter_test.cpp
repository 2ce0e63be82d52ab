// The CPU painter's shapes and paints, and the game's painted sprites.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/rich_text.hpp"
#include "scenes/art/sprites.hpp"

namespace {

using engine::Color;
using engine::Image;
using engine::Painter;
using engine::Vec2;

// Channels are held as int, so a failed expectation prints numbers; gtest would print uint8_t
// values as characters.
struct Px {
  int r, g, b, a;
};
// Copies four bytes in the order red, green, blue, alpha. It does no range check of its own, so x
// and y must lie inside the image.
Px At(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

TEST(Painter, ShapesCoverInsideLeaveOutsideAndSoftenTheirEdges) {
  Image img(64, 64);
  Painter p(img);
  // The right edge falls at 32 + 20.25 = 52.25. Pixel 52 spans 52 to 53, so it is covered by 0.25,
  // and 0.25 * 255 is about 64.
  p.FillCircle({32, 32}, 20.25f, Color(1, 0, 0));
  EXPECT_EQ(At(img, 32, 32).a, 255);
  EXPECT_EQ(At(img, 32, 32).r, 255);
  EXPECT_EQ(At(img, 2, 2).a, 0);
  // The pixel the edge runs through is partly covered.
  const Px edge = At(img, 52, 32);  // centre 52.5: a quarter of it inside the radius
  EXPECT_NEAR(edge.a, 64, 2);

  // Source-over: half-transparent blue over the red disc mixes, alpha stays full.
  p.FillRoundedRect({24, 24}, {40, 40}, 4, Color(0, 0, 1, 0.5f));
  const Px mixed = At(img, 32, 32);
  // Each colour gives half: 0.5 * 255 = 127.5. Alpha is 0.5 + 1 * (1 - 0.5) = 1, hence exactly 255
  // below.
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  EXPECT_EQ(mixed.a, 255);

  // Polygons fill by their outline, holes cut coverage back out.
  p.Clear();
  p.FillPolygon({{8, 8}, {56, 8}, {32, 56}}, Color(0, 1, 0));
  EXPECT_EQ(At(img, 32, 20).a, 255);
  EXPECT_EQ(At(img, 10, 50).a, 0);
  // The hole ends at y = 25, so the pixel at y = 30 must keep its full coverage.
  p.EraseCircle({32, 20}, 5);
  EXPECT_EQ(At(img, 32, 20).a, 0);
  EXPECT_EQ(At(img, 32, 30).a, 255);

  // Thick lines reach their width, not more.
  p.Clear();
  // Width 8 means 4 to each side of y = 32, so the line covers 28 to 36. Row 29 is inside, and row
  // 38 is clear of any softened edge.
  p.Line({10, 32}, {54, 32}, 8, Color(1, 1, 1));
  EXPECT_EQ(At(img, 32, 29).a, 255);
  EXPECT_EQ(At(img, 32, 38).a, 0);
}

TEST(Painter, GradientsRunBetweenTheirEnds) {
  Image img(32, 100);
  Painter p(img);
  p.FillRoundedRect({0, 0}, {32, 100}, 0,
                    engine::Paint::Vertical(0, Color(1, 0, 0), 100, Color(0, 0, 1)));
  EXPECT_GT(At(img, 16, 1).r, 245);
  EXPECT_GT(At(img, 16, 98).b, 245);
  // Colours are taken at the pixel centre: 50.5 of 100 leaves 0.495 of the red, about 126.
  EXPECT_NEAR(At(img, 16, 50).r, 126, 3);
  p.Clear();
  p.FillCircle({16, 50}, 15, engine::Paint::Radial({16, 50}, 15, Color(1, 1, 1), Color(0, 0, 0)));
  EXPECT_GT(At(img, 16, 50).r, 240);
  // The centre of row 63 is about 13.5 from the middle, still inside the disc. At 0.9 of the
  // radius, only about 25 of 255 remains.
  EXPECT_LT(At(img, 16, 63).r, 60);
}

TEST(Painter, DropShadowLiesUnderThePictureOffsetAndSoft) {
  Image img(64, 64);
  Painter p(img);
  p.FillRoundedRect({16, 16}, {40, 40}, 2, Color(1, 1, 1));
  // The shadow comes from what is already on the canvas, so the picture must be drawn first. The
  // square from 16 to 40 casts a copy from 22 to 46, which is why pixel 43 sees shadow alone.
  p.DropShadow({6, 6}, 2, Color(0, 0, 0, 1));
  EXPECT_EQ(At(img, 28, 28).r, 255);  // the picture stays on top
  const Px shadow = At(img, 43, 43);  // beyond the picture, inside the offset copy
  EXPECT_GT(shadow.a, 100);
  EXPECT_LT(shadow.r, 10);
  EXPECT_EQ(At(img, 8, 8).a, 0);  // nothing up and to the left
}

class GameSprites : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the tests share one registry and may meet
  // pictures an earlier test has already painted.
  static void SetUpTestSuite() { art::RegisterGameSprites(); }
};

TEST_F(GameSprites, TheCoinIsGoldInTheMiddleAndClearInTheCorners) {
  const engine::Sprite* coin = engine::Sprites::Find("Coin");
  ASSERT_NE(coin, nullptr);
  const Image& img = coin->texture->image();
  const Px c = At(img, img.width / 2, img.height / 2);
  EXPECT_EQ(c.a, 255);
  EXPECT_GT(c.r, 200);  // gold: strong red and green, little blue
  EXPECT_GT(c.g, 150);
  EXPECT_LT(c.b, 140);
  // The first pair fixes the element type, and the later braces convert to it.
  for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}})
    EXPECT_EQ(At(img, x, y).a, 0);
}

TEST_F(GameSprites, APictureIsPaintedWhenFirstWantedAndKnowsItsSizeBefore) {
  // Must come before Find, or the texture could be one that another test has already painted.
  art::RegisterGameSprites();  // fresh textures, none painted yet
  const engine::Sprite* gear = engine::Sprites::Find("Settings");
  ASSERT_NE(gear, nullptr);
  // Reads the pixels member directly, because calling image() would trigger the painting.
  EXPECT_TRUE(gear->texture->pixels.rgba.empty()) << "registering paints nothing";
  EXPECT_EQ(gear->w, 128);
  EXPECT_EQ(gear->texture->width(), 128);
  const Image& img = gear->texture->image();
  EXPECT_EQ(img.width, 128);
  EXPECT_EQ(img.rgba.size(), 128u * 128u * 4u);
  EXPECT_FALSE(gear->texture->painter) << "painted once, then kept";
}

TEST_F(GameSprites, EveryPictureTheGameAsksForIsThereAndPainted) {
  const char* required[] = {
      "Coin",    "Gem",   "Cash",        "CashIcon",   "AdIcon",    "Lock",        "Check",
      "Arrow",   "Star",  "Avatar0",     "Avatar1",    "Avatar2",   "Avatar3",     "Avatar4",
      "Avatar5", "Wheat", "Corn",        "Carrot",     "Cabbage",   "Harvester",   "Forager",
      "Tractor", "Panel", "ButtonGreen", "ButtonBlue", "ButtonRed", "ButtonOrange"};
  for (const char* name : required) {
    // Adds the sprite's name to any failure inside the loop, which otherwise would not say which
    // picture it concerns.
    SCOPED_TRACE(name);
    const engine::Sprite* s = engine::Sprites::Find(name);
    ASSERT_NE(s, nullptr);
    const Image& img = s->texture->image();
    int opaque = 0;
    // Alpha is the fourth byte of each pixel, so counting starts at 3 and steps by 4.
    for (size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] > 200;
    // Over a tenth of the pixels must be nearly opaque; for a 128 by 128 picture that is more than
    // 1638.
    EXPECT_GT(opaque, static_cast<int>(img.rgba.size() / 4 / 10));  // not an empty canvas
  }
  // Panels and buttons slice: their borders leave a middle to stretch.
  for (const char* name : {"Panel", "ButtonGreen"}) {
    // No null check is needed here: both names are in the list above, where a missing one ends the
    // test.
    const engine::Sprite* s = engine::Sprites::Find(name);
    EXPECT_GT(s->border.x, 0);
    // x and z come off the width, y and w off the height.
    EXPECT_LT(s->border.x + s->border.z, static_cast<float>(s->w));
    EXPECT_LT(s->border.y + s->border.w, static_cast<float>(s->h));
  }
}

TEST_F(GameSprites, RichTextFindsTheInlineIconsTheHudsUse) {
  // Drops messages left by earlier tests, so the emptiness check below judges only these lookups.
  engine::Log::ClearRecent();
  // Resolves the first sprite run in the text, or gives null if there is none. The cast lets both
  // returns deduce the same pointer type.
  auto sprite = [](const char* text) {
    const auto runs = engine::ui::ParseRichText(text, {1, 1, 1, 1});
    for (const auto& r : runs)
      if (r.kind == engine::ui::TextRun::Kind::Sprite) return engine::ui::ResolveInlineSprite(r);
    return static_cast<const engine::Sprite*>(nullptr);
  };
  // The tag carries both a name and index 0, and the name is expected to decide, since index 0
  // alone stands for the coin.
  EXPECT_EQ(sprite("<sprite=\"CashIcon\" index=0>")->texture,
            engine::Sprites::Find("CashIcon")->texture);
  // The tag's spelling differs from the registered name, so this covers the mapping between the
  // two.
  EXPECT_EQ(sprite("<sprite=\"AdsIcon\" index=0>")->texture,
            engine::Sprites::Find("AdIcon")->texture);
  EXPECT_EQ(sprite("<sprite index=10>")->texture, engine::Sprites::Find("FaceSad")->texture);
  EXPECT_EQ(sprite("<sprite index=15>")->texture, engine::Sprites::Find("FaceWow")->texture);
  EXPECT_EQ(sprite("<sprite index=0>")->texture, engine::Sprites::Find("Coin")->texture);
  EXPECT_TRUE(engine::Log::Recent().empty());
  // Beyond the sheet: the visible fallback.
  EXPECT_EQ(sprite("<sprite index=999>"), engine::Sprites::Fallback());
}

}  // namespace
