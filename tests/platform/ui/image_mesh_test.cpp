// Fill amounts and the triangles images turn into: fills, nine-slices, outlines, uvs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/ui_mesh.hpp"
#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using engine::Vec4;
using namespace engine::ui;

// Hand-built draw items go through AppendImageMesh, and the triangles it adds are checked for
// total area, bounds, vertex order, colour and uvs. Area sums absolute triangle areas, so winding
// does not matter and overlapping triangles count twice; bounds checks then show that the area
// lies in the right place. Wherever a vertex list is reused it is cleared first, so that counts
// and areas describe a single call. The first test stands apart and checks the clamping in the
// Image component.
float Area(const std::vector<UiVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// The corners run anticlockwise from the lower left, with y pointing up. The plain white sprite is
// enough for tests that never look at uvs; the others replace the sprite or set a texture.
UiDrawItem Quad(UiDrawKind kind, float x, float y, float w, float h) {
  UiDrawItem item;
  item.kind = kind;
  item.corners = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
  item.localSize = {w, h};
  item.sprite = engine::Sprites::White();
  return item;
}

TEST(ImageFill, AmountIsClampedToZeroToOne) {
  engine::Engine e;
  auto& img = CreateCanvas("c").AddComponent<Image>();
  // NaN compares false with everything, so a clamp made of plain comparisons could let it through;
  // it has to come out as 0, while infinity ends at 1 like any other large value.
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0},
               {0, 0},
               {0.3f, 0.3f},
               {1, 1},
               {1.7f, 1},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 1}};
  for (const auto& c : cases) {
    img.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
  }
}

// The quad spans x 100..300 and y 50..90. At 0.25 the left fill must end at x 150, the right fill
// start at x 250 and the bottom fill end at y 60, with an area of 2000 each time.
TEST(ImageMesh, HorizontalAndVerticalFillsCoverTheirShare) {
  for (float f : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(f);
    UiDrawItem item = Quad(UiDrawKind::FilledImage, 100, 50, 200, 40);
    item.fillAmount = f;
    item.fillMethod = FillMethod::Horizontal;
    item.fillOrigin = FillOrigin::Left;
    std::vector<UiVertex> v;
    AppendImageMesh(item, v);
    EXPECT_NEAR(Area(v), f * 200 * 40, 1e-2);
    // Area alone would accept a piece of the right size at the wrong end, so the far edge is
    // checked as well.
    for (const UiVertex& p : v) EXPECT_LE(p.position.x, 100 + f * 200 + 1e-3);

    item.fillOrigin = FillOrigin::Right;
    v.clear();
    AppendImageMesh(item, v);
    EXPECT_NEAR(Area(v), f * 200 * 40, 1e-2);
    for (const UiVertex& p : v) EXPECT_GE(p.position.x, 300 - f * 200 - 1e-3);

    item.fillMethod = FillMethod::Vertical;
    item.fillOrigin = FillOrigin::Bottom;
    v.clear();
    AppendImageMesh(item, v);
    EXPECT_NEAR(Area(v), f * 200 * 40, 1e-2);
    for (const UiVertex& p : v) EXPECT_LE(p.position.y, 50 + f * 40 + 1e-3);
  }
}

TEST(ImageMesh, RadialFillSweepsFromItsOrigin) {
  // On a square, equal angles from the middle of an edge cover equal areas at every eighth.
  for (float f : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f}) {
    SCOPED_TRACE(f);
    UiDrawItem item = Quad(UiDrawKind::FilledImage, 0, 0, 100, 100);
    item.fillMethod = FillMethod::Radial360;
    item.fillOrigin = FillOrigin::Top;
    item.fillAmount = f;
    std::vector<UiVertex> v;
    AppendImageMesh(item, v);
    // An eighth is the triangle between the centre, the middle of an edge and a corner: 50 * 50 /
    // 2 = 1250, exactly 0.125 of 10000. Amounts between the eighths do not match in this way.
    EXPECT_NEAR(Area(v), f * 100 * 100, 0.5f);
  }
  // A quarter clockwise from the top covers the upper right quarter; anticlockwise the upper
  // left one.
  UiDrawItem item = Quad(UiDrawKind::FilledImage, 0, 0, 100, 100);
  item.fillMethod = FillMethod::Radial360;
  item.fillOrigin = FillOrigin::Top;
  item.fillAmount = 0.25f;
  std::vector<UiVertex> v;
  // The direction has not been set here, so this also relies on a new item filling clockwise.
  AppendImageMesh(item, v);
  for (const UiVertex& p : v) {
    EXPECT_GE(p.position.x, 50 - 1e-3);
    EXPECT_GE(p.position.y, 50 - 1e-3);
  }
  item.fillClockwise = false;
  v.clear();
  AppendImageMesh(item, v);
  for (const UiVertex& p : v) {
    EXPECT_LE(p.position.x, 50 + 1e-3);
    EXPECT_GE(p.position.y, 50 - 1e-3);
  }
  // From the bottom, a third of the way.
  item.fillOrigin = FillOrigin::Bottom;
  item.fillClockwise = true;
  item.fillAmount = 1.0f / 3;
  v.clear();
  AppendImageMesh(item, v);
  // A third is no multiple of an eighth, so only bounds are given. The 120 degree sweep covers a
  // full quarter, 2500, plus a triangle of about 722: some 3222 rather than 3333.
  EXPECT_GT(Area(v), 0.25f * 10000);
  EXPECT_LT(Area(v), 0.5f * 10000);
}

TEST(ImageMesh, NineSliceKeepsBordersAtTheirSize) {
  engine::Sprites::Clear();
  const engine::Sprite* panel =
      engine::Sprites::Register("panel", engine::Image(32, 32), Vec4(10, 10, 10, 10));
  UiDrawItem item = Quad(UiDrawKind::SlicedImage, 0, 0, 200, 100);
  item.sprite = panel;
  std::vector<UiVertex> v;
  AppendImageMesh(item, v);
  // Nine cells of two triangles with three vertices each, 54 in all.
  ASSERT_EQ(v.size(), 9u * 6);
  EXPECT_NEAR(Area(v), 200 * 100, 1e-2);
  // The lower-left cell is the 10x10 corner, showing the sprite's lower-left 10x10 pixels.
  EXPECT_EQ(v[2].position, Vec2(10, 10));
  // Image rows count down from the top, so the sprite's bottom edge is at v = 1. Ten pixels up
  // from there is row 22 of 32, which gives 22/32 for the cell's opposite corner.
  EXPECT_NEAR(v[0].uv.x, 0, 1e-6);
  EXPECT_NEAR(v[0].uv.y, 1, 1e-6);
  EXPECT_NEAR(v[2].uv.x, 10 / 32.0f, 1e-6);
  EXPECT_NEAR(v[2].uv.y, 22 / 32.0f, 1e-6);

  item.fillCenter = false;
  v.clear();
  AppendImageMesh(item, v);
  EXPECT_EQ(v.size(), 8u * 6);
  // Leaving out the 180x80 centre takes 14400 from 20000, so 5600 remains for the frame.
  EXPECT_NEAR(Area(v), 200 * 100 - 180 * 80, 1e-2);

  // Smaller than its borders: the borders shrink together and nothing overlaps.
  item = Quad(UiDrawKind::SlicedImage, 0, 0, 10, 100);
  // Quad returned a fresh item, so fillCenter is back at its default and the sprite has to be set
  // again. Two 10 pixel borders do not fit in a width of 10; overlapping cells would be counted
  // twice and push the area over 1000.
  item.sprite = panel;
  v.clear();
  AppendImageMesh(item, v);
  EXPECT_NEAR(Area(v), 10 * 100, 1e-2);
  engine::Sprites::Clear();
}

TEST(ImageMesh, OutlineCopiesComeFirstInTheirColour) {
  UiDrawItem item = Quad(UiDrawKind::Image, 10, 10, 20, 20);
  item.color = Vec4(1, 1, 1, 1);
  item.outline = true;
  item.outlineColor = Vec4(1, 1, 0, 1);
  item.outlineOffset = Vec2(2, -3);
  std::vector<UiVertex> v;
  AppendImageMesh(item, v);
  ASSERT_EQ(v.size(), 5u * 6);
  // Four shifted copies of six vertices come before the picture's own six, because later triangles
  // are drawn over earlier ones and the picture must end up on top.
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(v[i].color, item.outlineColor);
  for (size_t i = 24; i < 30; ++i) EXPECT_EQ(v[i].color, item.color);
  // The first copy is moved by the offset, (10 + 2, 10 - 3), and the fourth, starting at vertex
  // 18, by its opposite, (10 - 2, 10 + 3).
  EXPECT_EQ(v[0].position, Vec2(12, 7));
  EXPECT_EQ(v[18].position, Vec2(8, 13));
  EXPECT_EQ(v[24].position, Vec2(10, 10));
}

TEST(ImageMesh, RawImageUvsFollowHowTheTextureIsStored) {
  UiDrawItem item = Quad(UiDrawKind::RawImage, 0, 0, 10, 10);
  // This selects the left half of the texture at full height, so u runs to 0.5 in both cases below
  // and only the direction of v differs.
  item.uvRect = Vec4(0, 0, 0.5f, 1);
  item.texture = engine::MakeRenderTexture(64, 64);
  std::vector<UiVertex> v;
  AppendImageMesh(item, v);
  EXPECT_EQ(v[0].uv, Vec2(0, 0));  // bottom-left of the picture: the framebuffer's row 0
  EXPECT_EQ(v[2].uv, Vec2(0.5f, 1));
  item.texture = engine::MakeTexture(engine::Image(4, 4));
  v.clear();
  AppendImageMesh(item, v);
  EXPECT_EQ(v[0].uv, Vec2(0, 1));  // an image's bottom is its last row
  EXPECT_EQ(v[2].uv, Vec2(0.5f, 0));
  // Text is not an image kind, so it adds no triangles here even though the item still has a
  // texture.
  item.kind = UiDrawKind::Text;
  v.clear();
  AppendImageMesh(item, v);
  EXPECT_TRUE(v.empty());
}

}  // namespace
