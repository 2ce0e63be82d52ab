// Widget rectangles: anchors, pivots and sizes on screen, hit points, the Transform link, screen
// resizes, scaling and reparenting.
#include <gtest/gtest.h>

#include "platform/core/tween.hpp"
#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

// Each rectangle is set up through anchors, pivot, size and anchored position, and then checked as
// pixels and as a target for ContainsScreenPoint and Raycast. The table covers the basic
// placements; later tests change one thing at a time, such as the Transform, the screen size, the
// scale or the parent. Most rectangles are read straight after the setters, without a frame, while
// a screen resize is followed by one before widgets are checked. The origin is the lower left of
// the screen and y points up.
struct Placement {
  const char* name;
  // Anchors are fractions of the parent and the pivot is a fraction of the widget itself. The
  // anchored position is measured from the anchors to the pivot, and sizeDelta is added to the
  // distance between the anchors, so it is the full size when they coincide and a negative margin
  // when they stretch.
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  UiRect screen;  // expected on a 1280x720 canvas
  // Several of these points lie exactly on an edge or corner, which counts as inside.
  Vec2 inside[2];
  Vec2 outside[2];
};

// In "middle half" the anchors span x 320 to 960, so a sizeDelta of 0 gives a width of 640; the
// pivot is on the left edge, which lands at 320 + 5 = 325. In "stretched with margins" the width
// is 1280 - 20 = 1260, and the centred pivot splits the margin into 10 on each side.
const Placement kPlacements[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {590, 335, 100, 50},
     {{640, 360}, {590, 385}},
     {{589, 360}, {640, 385.5f}}},
    {"lower left",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {10, 20, 100, 50},
     {{10, 20}, {109.9f, 69.9f}},
     {{9.9f, 30}, {50, 70.1f}}},
    {"upper right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     {1070, 610, 200, 100},
     {{1270, 710}, {1071, 611}},
     {{1271, 700}, {1100, 711}}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {10, 20, 1260, 680},
     {{10, 20}, {1270, 700}},
     {{5, 360}, {640, 701}}},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 80},
     {0, 640, 1280, 80},
     {{0, 720}, {1280, 640}},
     {{640, 639}, {-1, 700}}},
    {"middle half",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0, 0.5f},
     {5, 0},
     {0, 30},
     {325, 345, 640, 30},
     {{325, 360}, {965, 375}},
     {{324, 360}, {966, 360}}},
};

class RectTransformTest : public testing_support::UiTest {};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesLandWhereExpected) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    auto& go = CreateWidget(p.name, &canvas().transform());
    auto& rt = *go.GetComponent<RectTransform>();
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetSizeDelta(p.sizeDelta);
    rt.SetAnchoredPosition(p.anchored);
    // The image gives Raycast something to hit.
    auto& img = go.AddComponent<Image>();
    const UiRect r = rt.GetWorldRect();
    EXPECT_NEAR(r.x, p.screen.x, 1e-3);
    EXPECT_NEAR(r.y, p.screen.y, 1e-3);
    EXPECT_NEAR(r.width, p.screen.width, 1e-3);
    EXPECT_NEAR(r.height, p.screen.height, 1e-3);
    // The Transform's world position is the pivot's pixel.
    const Vec2 pivotPixel = p.screen.min() + p.screen.size() * p.pivot;
    // For "upper right" this is (1070, 610) + (200, 100) = (1270, 710), ten pixels in from the
    // screen's corner.
    EXPECT_NEAR(rt.screenPosition().x, pivotPixel.x, 1e-3);
    EXPECT_NEAR(rt.screenPosition().y, pivotPixel.y, 1e-3);
    EXPECT_NEAR(go.transform().position().x, pivotPixel.x, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition().x, p.anchored.x, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition().y, p.anchored.y, 1e-3);
    for (Vec2 q : p.inside) {
      EXPECT_TRUE(rt.ContainsScreenPoint(q)) << q.x << "," << q.y;
      EXPECT_EQ(Raycast(q), &go) << q.x << "," << q.y;
    }
    for (Vec2 q : p.outside) {
      EXPECT_FALSE(rt.ContainsScreenPoint(q)) << q.x << "," << q.y;
      EXPECT_NE(Raycast(q), &go) << q.x << "," << q.y;
    }
    img.SetEnabled(false);  // keep the next case's hits its own
  }
}

TEST_F(RectTransformTest, AnchoredPositionIsTheTransformsLocalPosition) {
  auto& rt = Widget("w", nullptr, 100, 100, 50, 50);
  rt.SetAnchoredPosition({30, 40});
  // Anchors and pivot at the lower left of a centred-pivot canvas: local = -half screen + ap.
  EXPECT_EQ(Vec2(rt.transform().localPosition()), Vec2(-640 + 30, -360 + 40));
  // The canvas starts at the screen's origin and the widget is anchored to its lower left, so the
  // world position and the anchored position are the same numbers.
  rt.transform().SetPosition(Vec3(500, 200, 0));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(500, 200));
  rt.transform().SetLocalPosition(rt.transform().localPosition() + Vec3(1, 2, 0));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(501, 202));
  // Changing the pivot keeps the anchored position: the rectangle moves around the pivot.
  rt.SetPivot({1, 1});
  EXPECT_EQ(rt.anchoredPosition(), Vec2(501, 202));
  // The upper right corner is now the pivot at (501, 202), so the lower left is 50 below and to
  // the left of it.
  EXPECT_EQ(rt.GetWorldRect().min(), Vec2(451, 152));
}

TEST_F(RectTransformTest, ScreenResizeKeepsWidgetsOnTheirAnchors) {
  auto& corner = *CreateWidget("corner", &canvas().transform()).GetComponent<RectTransform>();
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({100, 40});
  corner.SetAnchoredPosition({-10, -10});
  auto& panel = *CreateWidget("panel", &canvas().transform()).GetComponent<RectTransform>();
  panel.SetAnchors({0, 0}, {1, 1});
  // Stretched anchors with -100 leave a margin of 50 on each side, whatever the screen size.
  panel.SetSizeDelta({-100, -100});
  auto& child = Widget("child", &panel, 5, 5, 20, 20);
  Frame();

  engine::Screen::SetSize(800, 600);
  // The new screen size reaches the widgets during this frame.
  Frame();
  EXPECT_EQ(canvas().GetWorldRect(), (UiRect{0, 0, 800, 600}));
  // The corner widget stays 10 pixels from the top right: 800 - 10 - 100 = 690 and 600 - 10 - 40 =
  // 550. Its anchored position does not change, only the pixels it stands for.
  EXPECT_EQ(corner.GetWorldRect(), (UiRect{690, 550, 100, 40}));
  EXPECT_EQ(corner.anchoredPosition(), Vec2(-10, -10));
  EXPECT_EQ(panel.GetWorldRect(), (UiRect{50, 50, 700, 500}));
  EXPECT_EQ(child.GetWorldRect(), (UiRect{55, 55, 20, 20}));
}

TEST_F(RectTransformTest, ScaleAndRotationTurnTheRectangleAroundItsPivot) {
  auto& rt = Widget("w", nullptr, 100, 100, 50, 20);
  auto& go = rt.gameObject();
  go.AddComponent<Image>();
  rt.transform().SetLocalScale(Vec3(2, 2, 1));
  // The pivot is the lower left corner, so doubling the scale grows the rectangle to the right and
  // upwards only.
  EXPECT_EQ(rt.GetWorldRect(), (UiRect{100, 100, 100, 40}));
  EXPECT_EQ(Raycast({195, 135}), &go);
  EXPECT_EQ(Raycast({205, 135}), nullptr);

  rt.transform().SetLocalScale(Vec3(1));
  rt.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // counter-clockwise about the pivot
  // The width of 50 now points up and the height of 20 points left from the pivot at (100, 100),
  // which gives x 80..100 and y 100..150.
  const UiRect r = rt.GetWorldRect();
  EXPECT_NEAR(r.x, 80, 1e-3);
  EXPECT_NEAR(r.y, 100, 1e-3);
  EXPECT_NEAR(r.width, 20, 1e-3);
  EXPECT_NEAR(r.height, 50, 1e-3);
  EXPECT_EQ(Raycast({90, 140}), &go);
  // This point was inside before the turn, so the hit test follows the rotated shape.
  EXPECT_EQ(Raycast({140, 110}), nullptr);

  rt.transform().SetLocalScale(Vec3(0));  // a shrink tween's end: nothing left to hit
  // The rectangle has shrunk to its pivot, and even that exact point must miss, although edges
  // count as inside otherwise.
  EXPECT_EQ(Raycast({100, 100}), nullptr);
}

TEST_F(RectTransformTest, TransformTweenMovesTheHitRectangle) {
  auto& rt = Widget("w", nullptr, 100, 100, 50, 50);
  auto& go = rt.gameObject();
  go.AddComponent<Image>();
  EXPECT_EQ(Raycast({125, 125}), &go);
  engine::Tweens::MoveY(go.transform(), 400, 0.5f).SetEase(engine::Ease::Linear);
  // Enough frames for the half-second tween to finish, so the end position can be compared
  // exactly.
  Frame(40);
  EXPECT_EQ(rt.anchoredPosition(), Vec2(100, 400));
  EXPECT_EQ(Raycast({125, 125}), nullptr);
  EXPECT_EQ(Raycast({125, 425}), &go);

  // A pointer press lands on the moved rectangle too.
  auto& button = go.AddComponent<Button>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  Tap({125, 425});
  EXPECT_EQ(clicks, 1);
}

TEST_F(RectTransformTest, ReferenceResolutionScalesTheCanvas) {
  auto* c = canvas().gameObject().GetComponent<Canvas>();
  // Both sides give a factor of 2, 1280 / 640 and 720 / 360, so the 0.5 blend between width and
  // height makes no difference yet.
  c->SetReferenceResolution({640, 360}, 0.5f);
  EXPECT_FLOAT_EQ(c->scaleFactor(), 2.0f);
  auto& rt = Widget("w", nullptr, 10, 10, 100, 50);
  // The canvas and its children are measured in reference units, while world rectangles are in
  // screen pixels: 10 becomes 20 and 100 becomes 200.
  EXPECT_EQ(canvas().rect().size(), Vec2(640, 360));
  EXPECT_EQ(rt.GetWorldRect(), (UiRect{20, 20, 200, 100}));
  engine::Screen::SetSize(1280, 360);  // width x2, height x1: geometric middle is sqrt(2)
  // The factors are blended as powers, 2^0.5 * 1^0.5; a plain average would give 1.5.
  EXPECT_NEAR(c->scaleFactor(), std::sqrt(2.0f), 1e-4);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrScreenPosition) {
  auto& a = Widget("a", nullptr, 100, 100, 200, 200);
  auto& b = Widget("b", nullptr, 600, 300, 200, 200);
  auto& w = Widget("w", &a, 10, 10, 20, 20);
  w.transform().SetParent(&b.transform(), false);
  // With false the anchored position is kept, so the widget jumps along with its new parent to
  // (600 + 10, 300 + 10).
  EXPECT_EQ(w.anchoredPosition(), Vec2(10, 10));
  EXPECT_EQ(w.GetWorldRect().min(), Vec2(610, 310));
  w.transform().SetParent(&a.transform(), true);
  EXPECT_EQ(w.GetWorldRect().min(), Vec2(610, 310));
  // With true the screen position is kept and the anchored one is worked out anew: 610 - 100 and
  // 310 - 100, well outside the parent.
  EXPECT_EQ(w.anchoredPosition(), Vec2(510, 210));
}

TEST_F(RectTransformTest, WidgetsBuiltInASceneAreLaidOutWhenItWakes) {
  RectTransform* built = nullptr;
  engine().LoadSceneNow([&](engine::Scene&) {
    auto& c = CreateCanvas("HUD");
    auto& go = CreateWidget("bar", &c.transform());
    auto& rt = *go.GetComponent<RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 60});
    go.AddComponent<Image>();
    built = &rt;
  });
  // No frame is run here: the bar has its final place, 720 - 60 = 660, as soon as LoadSceneNow
  // returns.
  EXPECT_EQ(built->GetWorldRect(), (UiRect{0, 660, 1280, 60}));
  EXPECT_EQ(Raycast({10, 700}), &built->gameObject());
  // The scene load replaced the fixture's canvas; the persistent event system is still the one.
  ASSERT_NE(EventSystem::current(), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<EventSystem>().size(), 1u);
}

TEST_F(RectTransformTest, OffsetsMoveTheEdges) {
  auto& rt = *CreateWidget("w", &canvas().transform()).GetComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  // The offsets move the lower left and upper right corners from their anchors, so a negative
  // maximum pulls inwards: 1280 - 10 - 30 = 1240 and 720 - 20 - 40 = 660.
  EXPECT_EQ(rt.GetWorldRect(), (UiRect{10, 20, 1240, 660}));
  EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vec2(-30, -40));
}

}  // namespace
