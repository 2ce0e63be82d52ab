// The canvas scaler: a 1280x720 reference fits whole on every screen shape, resizes follow in
// the next frame, and a canvas without one stays in pixels.
#include "platform/ui/canvas_scaler.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using engine::ui::Canvas;
using engine::ui::CanvasScaler;

// Checks that the canvas scale follows the screen size, so that a 1280x720 layout always fits.
// Each case sets a screen size, runs a frame so that the scaler can react, then reads the factor
// from the Canvas and the size in canvas units from its rectangle. The factor expected is the
// smaller of width / 1280 and height / 720.
struct ScreenCase {
  int width, height;
  float factor;  // screen pixels per canvas unit
};

class CanvasScalerTest : public testing_support::UiTest,
                         public testing::WithParamInterface<ScreenCase> {};
class CanvasScalerResizeTest : public testing_support::UiTest {};

TEST_P(CanvasScalerTest, TheReferenceFitsWholeAndTheSpareRoomGoesToTheLongSide) {
  const ScreenCase& c = GetParam();
  auto& scaler = canvas().gameObject().AddComponent<CanvasScaler>();
  engine::Screen::SetSize(c.width, c.height);
  Frame();
  const Canvas& canvasComponent = *canvas().gameObject().GetComponent<Canvas>();
  EXPECT_NEAR(canvasComponent.scaleFactor(), c.factor, 1e-4);
  const Vec2 units = canvas().rect().size();
  EXPECT_GE(units.x + 0.01f, 1280.0f);
  EXPECT_GE(units.y + 0.01f, 720.0f);
  // At 800x600 the factor is min(0.625, 0.833) = 0.625, which gives 1280 x 960 units: the width
  // matches and the height has room to spare.
  EXPECT_TRUE(std::abs(units.x - 1280.0f) < 0.01f || std::abs(units.y - 720.0f) < 0.01f)
      << "one side matches the reference exactly";

  // A widget at the top-right corner stays inside the screen.
  auto& corner = Widget("corner", nullptr, 0, 0, 200, 80);
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  // Anchor and pivot are both the top-right corner, so the negative offset points inwards. At
  // 800x600 the right edge is at 800 - 24 * 0.625 = 785.
  corner.SetAnchoredPosition({-24, -20});
  const auto r = corner.GetWorldRect();
  EXPECT_LE(r.xMax(), static_cast<float>(c.width) + 0.01f);
  EXPECT_LE(r.yMax(), static_cast<float>(c.height) + 0.01f);
  EXPECT_NEAR(r.width, 200 * c.factor, 0.01f);
  (void)scaler;
}

INSTANTIATE_TEST_SUITE_P(FiveShapes, CanvasScalerTest,
                         testing::Values(ScreenCase{1280, 720, 1.0f}, ScreenCase{1920, 1080, 1.5f},
                                         ScreenCase{800, 600, 0.625f},
                                         ScreenCase{720, 1280, 0.5625f},
                                         ScreenCase{2560, 720, 1.0f}));

TEST_F(CanvasScalerResizeTest, ResizesFollowAndRemovingItGoesBackToPixels) {
  auto& scaler = canvas().gameObject().AddComponent<CanvasScaler>();
  const Canvas& c = *canvas().gameObject().GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f);
  engine::Screen::SetSize(720, 1280);
  Frame();
  EXPECT_NEAR(c.scaleFactor(), 0.5625f, 1e-4);
  engine::Screen::SetSize(1920, 1080);
  Frame();
  EXPECT_NEAR(c.scaleFactor(), 1.5f, 1e-4);
  // 720 / 1280 = 0.5625 is less than 1280 / 720 = 1.78, so the width is the tighter side; a match
  // of 0 means scaling by width.
  EXPECT_EQ(CanvasScaler::MatchFor({720, 1280}, {1280, 720}, CanvasScaler::Mode::MatchByAspect, 0),
            0.0f);
  // At 1920x1080 both ratios are 1.5, so fixing the match at width must leave the factor alone,
  // even with no frame in between.
  scaler.SetMode(CanvasScaler::Mode::MatchWidthOrHeight, 0.0f);
  EXPECT_NEAR(c.scaleFactor(), 1.5f, 1e-4);
  engine::Destroy(scaler);
  Frame();
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f) << "without a scaler a canvas unit is a pixel";
}

}  // namespace
