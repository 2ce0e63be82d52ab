// The waypoint marker held at the screen's edge in the real farm level: on foot and driving, at
// every window shape, a target whose bearing would pin the marker onto a shown button, the task
// card or a driving control puts it beside them instead, still at the edge with its arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/ray.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::UiRect;
using testing_support::IsShown;

bool PinOverlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

UiRect PinGrow(const UiRect& a, const UiRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// The pin with its distance readout, where it stands now.
UiRect MarkerBox(const Quorrel::WayPoint& wp) {
  UiRect r = wp.UIWayPoint->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
  return PinGrow(r, wp.DistanceTxt->GetComponent<engine::ui::RectTransform>()->GetWorldRect());
}

class FarmMarker : public farm_test::FarmLevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    farm_test::FarmLevelTest::TearDown();
    engine::Screen::SetSize(1280, 720);
  }
};

// Each size the window takes in turn; the interface is built anew for each.
const Vec2 kSizes[] = {{1280, 720}, {720, 1280}, {800, 600}, {390, 844}};

TEST_P(FarmMarker, APinAtTheEdgeStandsClearOfEveryShownButtonAndTheTaskCard) {
  const bool driving = GetParam();
  ASSERT_TRUE(Open(0, 0));
  pilot_.Wait(1);
  if (driving) {
    GameManager::Instance->DoorOpen();
    ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
    pilot_.Wait(1);
  }
  engine::GameObject* aim = &engine::GameObject::Create("MarkerAim");
  for (const Vec2 size : kSizes) {
    SCOPED_TRACE(testing::Message() << (driving ? "driving " : "on foot ") << size.x << "x"
                                    << size.y);
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    pilot_.Wait(0.5);
    Quorrel::WayPoint* wp = UiManager::Instance->WayPointMarker.get();
    ASSERT_NE(wp, nullptr);
    ASSERT_TRUE(wp->cam && wp->Player);
    const std::vector<UiRect> boxes = wp->ClearBoxes();
    // The top row and the card are always among them, the driving controls while driving.
    auto holds = [&](const char* name) {
      const UiRect r =
          engine::FindObject(name)->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
      return std::any_of(boxes.begin(), boxes.end(), [&](const UiRect& b) {
        return b.x == r.x && b.y == r.y && b.width == r.width && b.height == r.height;
      });
    };
    EXPECT_TRUE(holds("PauseBtn"));
    EXPECT_TRUE(holds("SettingBtn"));
    EXPECT_TRUE(holds("ObjectiveImg"));
    if (driving) {
      EXPECT_TRUE(holds("Accelerator"));
    }

    // The pin's shape as offsets from its place, to find the edge places that hit a box.
    const Vec3 now = wp->UIWayPoint->transform().position();
    UiRect shape = MarkerBox(*wp);
    shape.x -= now.x;
    shape.y -= now.y;
    const float left = wp->minX - 2, right = wp->maxX + 2;
    const float bottom = wp->minY - 2, top = wp->maxY + 2;
    const float w = size.x, h = size.y;
    int hits = 0;
    for (const UiRect& b : boxes) {
      const Vec2 c = b.center();
      // The edge places by this box, with a screen point beyond each that gives that place.
      struct Bearing {
        Vec2 place, beyond;
      };
      const Bearing bearings[] = {
          {{std::clamp(c.x, left, right), top}, {c.x, h * 1.6f}},
          {{std::clamp(c.x, left, right), bottom}, {c.x, -h * 0.6f}},
          {{left, std::clamp(c.y, bottom, top)}, {-w * 0.6f, c.y}},
          {{right, std::clamp(c.y, bottom, top)}, {w * 1.6f, c.y}},
      };
      for (const Bearing& bearing : bearings) {
        const UiRect old{bearing.place.x + shape.x, bearing.place.y + shape.y, shape.width,
                         shape.height};
        if (!PinOverlaps(old, b)) continue;  // the pin never went onto this box from that side
        const engine::Ray ray = wp->cam->ScreenPointToRay(bearing.beyond);
        const Vec3 at = ray.origin + glm::normalize(ray.direction) * 60.0f;
        aim->transform().SetPosition(at - wp->offset);
        wp->target = aim;
        pilot_.Wait(0.4);
        // The aim as the camera sees it now, after the frames that settled the pin.
        const Vec3 seen = wp->cam->WorldToScreenPoint(at);
        if (seen.z <= 0) continue;
        ++hits;
        SCOPED_TRACE(testing::Message() << "aimed at " << bearing.beyond.x << ","
                                        << bearing.beyond.y << " by the box at " << b.x << ","
                                        << b.y << " " << b.width << "x" << b.height);
        EXPECT_NE(wp->ClampDirection, -1) << "the pin left the edge";
        const UiRect pin = MarkerBox(*wp);
        for (const UiRect& other : wp->ClearBoxes())
          EXPECT_FALSE(PinOverlaps(pin, other))
              << "pin at " << pin.x << "," << pin.y << " on the box at " << other.x << ","
              << other.y << " " << other.width << "x" << other.height;
      }
    }
    // At least the pause button's top-edge place is tried at every size.
    EXPECT_GT(hits, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(OnFootAndDriving, FarmMarker, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Driving" : "OnFoot"; });

}  // namespace
