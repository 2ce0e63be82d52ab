// What the by-sight farm bot counts as seen: a button it may press is shown, not faded, on the
// screen and the top-most target under the pointer; a place in the world is seen only in front
// of the camera and inside its view.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "farm/bot/sight_bot.hpp"
#include "farm/trigger_zones.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace sight = farm_bot::sight;

class SightTest : public testing_support::UiTest {
 public:
  // An image over the parent's lower-left corner: a pointer target drawn after its siblings.
  ui::Image& Over(ui::RectTransform* parent, float w, float h) {
    return ImageAt("Over", parent, 0, 0, w, h);
  }
};

TEST_F(SightTest, PressesOnlyAButtonAPlayerCouldPress) {
  const struct {
    const char* name;
    std::function<void(ui::Button&, SightTest&)> change;
    bool pressable;
  } cases[] = {
      {"shown in the open", [](ui::Button&, SightTest&) {}, true},
      {"its own label on top",
       [](ui::Button& b, SightTest& t) { t.Over(b.GetComponent<ui::RectTransform>(), 80, 30); },
       true},
      {"hidden", [](ui::Button& b, SightTest&) { b.gameObject().SetActive(false); }, false},
      {"under a parent that is hidden",
       [](ui::Button& b, SightTest&) { b.transform().parent()->gameObject().SetActive(false); },
       false},
      {"faded out",
       [](ui::Button& b, SightTest&) {
         b.transform().parent()->gameObject().AddComponent<ui::CanvasGroup>().SetAlpha(0);
       },
       false},
      {"not interactable", [](ui::Button& b, SightTest&) { b.SetInteractable(false); }, false},
      {"covered by a panel",
       [](ui::Button& b, SightTest& t) {
         t.Over(b.transform().parent()->gameObject().GetComponent<ui::RectTransform>(), 1280, 720);
       },
       false},
      {"off the screen",
       [](ui::Button& b, SightTest&) {
         b.GetComponent<ui::RectTransform>()->SetAnchoredPosition({1300, 100});
       },
       false},
  };
  for (const auto& c : cases) {
    ui::RectTransform& holder = Widget(std::string("Holder ") + c.name, nullptr, 0, 0, 1280, 720);
    ui::Button& b = ButtonAt("Button", &holder, 600, 300, 100, 50);
    c.change(b, *this);
    Vec2 at;
    EXPECT_EQ(sight::Pressable(&b.gameObject(), at), c.pressable) << c.name;
    if (c.pressable) {
      EXPECT_EQ(at, Vec2(650, 325)) << c.name;
    }
    holder.gameObject().SetActive(false);
  }
}

TEST_F(SightTest, SeesOnlyWhatIsInFrontOfTheCameraAndOnTheScreen) {
  engine::GameObject& eye = engine::GameObject::Create("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  const struct {
    Vec3 at;
    bool seen;
  } cases[] = {
      {{0, 0, 10}, true},     // straight ahead
      {{3, -2, 20}, true},    // ahead, a little off the middle
      {{0, 0, -10}, false},   // behind the camera
      {{12, 0, -3}, false},   // beside and behind
      {{40, 0, 10}, false},   // ahead but off the right edge
      {{0, 0, 0.1f}, false},  // nearer than the camera draws
  };
  for (const auto& c : cases) {
    Vec3 seen;
    EXPECT_EQ(sight::InView(c.at, seen), c.seen) << c.at.x << "," << c.at.y << "," << c.at.z;
    if (c.seen) {
      EXPECT_LT(glm::length(seen - c.at), 1e-3f);
    }
  }
}

// A place behind a wall is not seen; the tractor in the way hides nothing (the cameras look over
// it), and what stands within a few metres of the place is the thing itself.
TEST_F(SightTest, AWallHidesWhatIsBehindIt) {
  engine::PhysicsSystem physics{engine()};
  engine::GameObject& eye = engine::GameObject::Create("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  const Vec3 target(0, 0, 30);
  const struct {
    const char* what;
    float z;
    const char* tag;
    bool seen;
  } cases[] = {
      {"nothing in the way", 0, nullptr, true},
      {"a wall half way", 15, "Untagged", false},
      {"the tractor half way", 15, FarmTags::TractorMesh, true},
      {"a shed at the place", 28.5f, "Untagged", true},
  };
  for (const auto& c : cases) {
    engine::GameObject& wall = engine::GameObject::Create(c.what);
    wall.transform().SetPosition(Vec3(0, 0, c.z == 0 ? -50 : c.z));
    if (c.tag) wall.SetTag(c.tag);
    wall.AddComponent<engine::BoxCollider>(Vec3(8, 8, 0.5f));
    Frame();
    Vec3 seen;
    EXPECT_EQ(sight::InView(target, seen), c.seen) << c.what;
    wall.SetActive(false);
    Frame();
  }
}

}  // namespace
