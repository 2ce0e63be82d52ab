// The waypoint marker on a 1920 x 1080 screen: bounds, the edge table, following the target,
// the behind-the-tractor flip, the distance readout, the fade, and bounds after a resize;
// with the small transform helpers that turn objects by game time and by drag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "farm/drag_rotate.hpp"
#include "farm/rotate_camera.hpp"
#include "farm/target_look_at.hpp"
#include "farm/way_point.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

using namespace engine;
using Quorrel::WayPoint;

namespace {

class Marker : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    h.Build([&](Scene& s) {
      GameObject& camObj = s.Create("Camera");
      camObj.SetTag("MainCamera");
      cam = &camObj.AddComponent<Camera>();
      player = &s.Create("Tractor");
      target = &s.Create("Objective");
      target->transform().SetPosition({0, 0, 40});
      GameObject& canvas = s.Create("Canvas");
      canvas.AddComponent<ui::Canvas>();
      GameObject& markerObj = s.Create("Marker", &canvas.transform());
      group = &markerObj.AddComponent<ui::CanvasGroup>();
      GameObject& imageObj = s.Create("Image", &markerObj.transform());
      imageObj.AddComponent<ui::RectTransform>().SetSizeDelta({100, 100});
      image = &imageObj.AddComponent<ui::Image>();
      arrow = &s.Create("Arrow", &imageObj.transform());
      onScreen = &s.Create("OnScreen", &imageObj.transform());
      distance = &s.Create("Distance", &imageObj.transform()).AddComponent<ui::Text>();
      wp = &markerObj.AddComponent<WayPoint>();
      wp->UIWayPoint = image;
      wp->DistanceTxt = distance;
      wp->cam = cam;
      wp->Arrow = arrow;
      wp->HideOnClamp = onScreen;
      wp->Group = group;
      wp->Hide_Range = 5;
      wp->onClamp.Add([this] { wp->Clamping(); });
    });
    h.Frame(0.02);
  }
  void TearDown() override { Screen::SetSize(1280, 720); }

  void Settle(int frames = 60) { h.Frames(frames, 0.02); }
  Vec3 MarkerAt() const { return image->transform().position(); }

  testing_support::Harness h;
  Camera* cam = nullptr;
  GameObject* player = nullptr;
  GameObject* target = nullptr;
  GameObject* arrow = nullptr;
  GameObject* onScreen = nullptr;
  ui::CanvasGroup* group = nullptr;
  ui::Image* image = nullptr;
  ui::Text* distance = nullptr;
  WayPoint* wp = nullptr;
};

TEST_F(Marker, BoundsAreTheMarkerSizeInFromEachEdgeAndFollowAResize) {
  EXPECT_EQ(wp->minX, 100);
  EXPECT_EQ(wp->maxX, 1820);
  EXPECT_EQ(wp->minY, 100);
  EXPECT_EQ(wp->maxY, 980);
  Screen::SetSize(1280, 720);
  h.Frame(0.02);
  EXPECT_EQ(wp->maxX, 1180);
  EXPECT_EQ(wp->maxY, 620);
}

TEST_F(Marker, TheEdgeTestNamesTheFirstEdgeCrossed) {
  struct Case {
    float x, y;
    float direction;
  };
  const Case cases[] = {{960, 540, -1}, {99, 540, 180}, {1821, 540, 0},
                        {960, 99, 270}, {960, 981, 90}, {99, 99, 180},
                        {1821, 981, 0}, {100, 980, -1}, {1820, 100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    image->transform().SetPosition({c.x, c.y, 0});
    wp->CheckClamp();
    EXPECT_EQ(wp->ClampDirection, c.direction);
    EXPECT_EQ(arrow->activeSelf(), c.direction != -1);
    EXPECT_EQ(onScreen->activeSelf(), c.direction == -1);
    if (c.direction != -1) {
      EXPECT_NEAR(arrow->transform().eulerAngles().z, c.direction, 0.01f);
    }
  }
}

TEST_F(Marker, ItFollowsTheTargetAndClampsTwoPixelsPastTheEdges) {
  wp->Player = player;
  wp->target = target;
  Settle();
  const Vec3 projected = cam->WorldToScreenPoint({0, 0, 40});
  EXPECT_NEAR(MarkerAt().x, projected.x, 0.5f);
  EXPECT_NEAR(MarkerAt().y, projected.y, 0.5f);
  EXPECT_EQ(wp->ClampDirection, -1);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_TRUE(onScreen->activeSelf());
  // Far off the right edge.
  target->transform().SetPosition({400, 0, 40});
  Settle();
  EXPECT_NEAR(MarkerAt().x, 1822, 0.01f);
  EXPECT_EQ(wp->ClampDirection, 0);
  EXPECT_TRUE(arrow->activeSelf());
  // Behind the tractor, a point projects mirrored: one projected left of the centre is thrown
  // to the right edge, one projected right of it to the left edge.
  EXPECT_NE(cam->WorldToScreenPoint({3, 0, -40}).x < 960,
            cam->WorldToScreenPoint({-3, 0, -40}).x < 960);
  for (float side : {3.0f, -3.0f}) {
    SCOPED_TRACE(side);
    target->transform().SetPosition({side, 0, -40});
    const bool projectedLeft = cam->WorldToScreenPoint({side, 0, -40}).x < 960;
    Settle();
    EXPECT_NEAR(MarkerAt().x, projectedLeft ? 1822 : 98, 0.01f);
    EXPECT_EQ(wp->ClampDirection, projectedLeft ? 0 : 180);
    EXPECT_NEAR(arrow->transform().eulerAngles().z, projectedLeft ? 0 : 180, 0.01f);
  }
}

TEST_F(Marker, DistanceIsShownInWholeMetres) {
  wp->Player = player;
  wp->target = target;
  for (auto [z, text] : {std::pair{99.6f, "100m"}, {12.4f, "12m"}, {40.0f, "40m"}}) {
    target->transform().SetPosition({0, 0, z});
    h.Frame(0.02);
    EXPECT_EQ(distance->text(), text);
    EXPECT_NEAR(wp->Distance, z, 1e-4f);
  }
}

TEST_F(Marker, CloseToTheTargetItFadesAndStopsTheEdgeTest) {
  wp->Player = player;
  wp->target = target;
  target->transform().SetPosition({400, 0, 40});
  Settle();
  ASSERT_EQ(wp->ClampDirection, 0);
  target->transform().SetPosition({0, 0, 4});
  Settle(100);
  EXPECT_TRUE(wp->isHide);
  EXPECT_LT(group->alpha(), 0.01f);
  EXPECT_EQ(wp->ClampDirection, 0);  // kept from before
  EXPECT_TRUE(arrow->activeSelf());
  target->transform().SetPosition({0, 0, 40});
  Settle(100);
  EXPECT_FALSE(wp->isHide);
  EXPECT_GE(group->alpha(), 0.9f);
  EXPECT_EQ(wp->ClampDirection, -1);
}

// The whole circle round the tractor, seen through a camera placed as the chase camera sits
// (behind and above, sometimes lagging the tractor's turn), on a landscape and a portrait
// screen: the marker is never on the wrong side of the view, an edge arrow points to the side
// the target lies on, targets ahead show on screen and one high above sends it to the top.
TEST(MarkerCircle, EveryBearingLandsOnItsOwnSide) {
  struct Screen2 {
    int w, h;
  };
  for (const Screen2 screen : {Screen2{1280, 720}, Screen2{720, 1280}}) {
    for (const float heading : {0.0f, 115.0f, 250.0f}) {
      for (const float lag : {0.0f, 25.0f, -25.0f}) {
        Screen::SetSize(screen.w, screen.h);
        testing_support::Harness h;
        Camera* cam = nullptr;
        GameObject *tractor = nullptr, *target = nullptr, *arrow = nullptr;
        ui::Image* image = nullptr;
        ui::Text* distance = nullptr;
        WayPoint* wp = nullptr;
        h.Build([&](Scene& s) {
          GameObject& camObj = s.Create("Camera");
          cam = &camObj.AddComponent<Camera>();
          tractor = &s.Create("Tractor");
          tractor->transform().SetPosition({12, 0, -7});
          tractor->transform().SetRotation(Rotation::Euler(0, heading, 0));
          target = &s.Create("Objective");
          GameObject& canvas = s.Create("Canvas");
          canvas.AddComponent<ui::Canvas>();
          GameObject& imageObj = s.Create("Image", &canvas.transform());
          imageObj.AddComponent<ui::RectTransform>().SetSizeDelta({70, 70});
          image = &imageObj.AddComponent<ui::Image>();
          arrow = &s.Create("Arrow", &imageObj.transform());
          distance = &s.Create("Distance", &imageObj.transform()).AddComponent<ui::Text>();
          wp = &canvas.AddComponent<WayPoint>();
          wp->UIWayPoint = image;
          wp->DistanceTxt = distance;
          wp->cam = cam;
          wp->Arrow = arrow;
          wp->Hide_Range = 6;
          wp->offset = Vec3(0, 3, 0);
          wp->Player = tractor;
          wp->target = target;
          wp->onClamp.Add([wp] { wp->Clamping(); });
        });
        // Where the chase camera puts itself: 11 m behind along its own (lagging) heading,
        // 4.5 m up, aimed 1.2 m above the tractor.
        const Vec3 at = tractor->transform().position();
        const Vec3 eye =
            at + Rotation::Euler(0, heading + lag, 0) * Vec3(0, 0, -11) + Vec3(0, 4.5f, 0);
        cam->transform().SetPosition(eye);
        cam->transform().SetRotation(Rotation::LookRotation(at + Vec3(0, 1.2f, 0) - eye));
        const float cx = static_cast<float>(screen.w) * 0.5f;
        for (const float range : {9.0f, 30.0f, 120.0f}) {
          for (int bearing = 0; bearing < 360; bearing += 15) {
            SCOPED_TRACE(testing::Message()
                         << screen.w << "x" << screen.h << " heading " << heading << " lag "
                         << lag << " range " << range << " bearing " << bearing);
            const Vec3 where =
                at + Rotation::Euler(0, heading + static_cast<float>(bearing), 0) *
                         Vec3(0, 0, range);
            target->transform().SetPosition(where);
            h.Frames(20, 0.02);
            // The truth: where the target lies across the drawn view.
            const Vec3 rel = where + Vec3(0, 3, 0) - eye;
            const float across = glm::dot(rel, cam->transform().right());
            const float x = image->transform().position().x;
            const float dir = wp->ClampDirection;
            if (std::fabs(across) > 1.0f) {
              EXPECT_EQ(x > cx, across > 0) << "marker at x " << x;
              EXPECT_NE(dir, across > 0 ? 180.0f : 0.0f);
            }
            EXPECT_EQ(arrow->activeSelf(), dir != -1);
            if (dir != -1) {
              EXPECT_NEAR(arrow->transform().eulerAngles().z, dir, 0.01f);
            }
            // Straight ahead of the tractor and not far: on screen, no arrow.
            if (lag == 0 && range <= 30 && (bearing == 0 || bearing == 15 || bearing == 345)) {
              EXPECT_EQ(dir, -1);
            }
            char text[16];
            std::snprintf(text, sizeof text, "%.0fm", static_cast<double>(std::round(range)));
            EXPECT_EQ(distance->text(), text);
          }
        }
        // High above, straight ahead of the view: the top edge.
        if (lag == 0) {
          target->transform().SetPosition(at + Rotation::Euler(0, heading, 0) * Vec3(0, 0, 20) +
                                          Vec3(0, 80, 0));
          h.Frames(20, 0.02);
          EXPECT_EQ(wp->ClampDirection, 90);
        }
      }
    }
  }
  Screen::SetSize(1280, 720);
}

TEST(TransformHelpers, OrbitDragAndHeadingOnGameTime) {
  testing_support::Harness h;
  RotateCamera* orbit = nullptr;
  DragRotate* drag = nullptr;
  TargetLookAt* look = nullptr;
  GameObject* goal = nullptr;
  h.Build([&](Scene& s) {
    GameObject& centre = s.Create("Centre");
    centre.transform().SetPosition({0, 0, 0});
    GameObject& rig = s.Create("Rig");
    rig.transform().SetPosition({0, 2, -10});
    orbit = &rig.AddComponent<RotateCamera>();
    orbit->target = &centre;
    drag = &s.Create("Turntable").AddComponent<DragRotate>();
    GameObject& turret = s.Create("Turret");
    turret.transform().SetPosition({0, 1, 0});
    look = &turret.AddComponent<TargetLookAt>();
    goal = &s.Create("Goal");
    goal->transform().SetPosition({10, 7, 10});
    look->target = goal;
  });
  h.Frames(50, 0.02);  // one second
  const Vec3 at = orbit->transform().position();
  const float angle = std::atan2(at.x, at.z) * 180 / 3.14159265f;
  EXPECT_NEAR(std::fabs(angle), 180 - 20, 0.2f);
  EXPECT_NEAR(at.y, 2, 1e-4f);
  // Heading only: the turret faces the goal across the ground and keeps level.
  const Vec3 f = look->transform().forward();
  EXPECT_NEAR(f.y, 0, 1e-4f);
  EXPECT_NEAR(f.x, f.z, 1e-4f);
  EXPECT_GT(f.x, 0);
  // Paused: the orbit stands.
  Time::SetTimeScale(0);
  h.Frames(10, 0.02);
  EXPECT_EQ(orbit->transform().position(), at);
  Time::SetTimeScale(1);
  // A drag of 1 pixel (0.1 of "Mouse X") in a 0.02 s frame turns by -0.1 degrees.
  Input::PointerDown(0, {100, 100});
  h.Frame(0.02);
  const float before = drag->transform().eulerAngles().y;
  Input::SetPointer({101, 100});
  h.Frame(0.02);
  EXPECT_NEAR(drag->x, 0.1f, 1e-5f);
  float turned = drag->transform().eulerAngles().y - before;
  if (turned > 180) turned -= 360;
  EXPECT_NEAR(turned, -0.1f, 1e-3f);
  // A pointer moving with no button held turns nothing.
  Input::PointerUp(0, {101, 100});
  h.Frame(0.02);
  Input::SetPointer({200, 100});
  h.Frame(0.02);
  EXPECT_EQ(drag->x, 0);
}

}  // namespace
