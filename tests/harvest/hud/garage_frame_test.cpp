// The harvest garage at every window shape and text size, opened by the field's own Garage button: each
// vehicle's turning preview stands whole on screen and clear of the list, the action buttons and
// the title, at every angle of its turn, and every layout rule holds with each vehicle on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/layout/layout_rules.hpp"
#include "scenes/ui_kit.hpp"

namespace garage_frame_test {

using engine::ui::UiRect;
namespace layout = scenes::layout;

// Each Shape drives one run: the text size is stored, a small wheat field is built, the window is
// sized, the garage is opened by a tap and its slots are chosen one after another. For each choice
// PreviewBox projects the vehicle through the menu's camera, and Apart compares that box with the
// rectangles RectOf looks up by widget name. Problems turns the layout checker's findings into
// text for the same screen. The text size has to be stored before the scene exists, and the layout
// updated before rectangles are read.
struct Shape {
  int width, height;
  int textPercent;
};

// The box the preview's parts take on screen, over a whole turn of the vehicle.
UiRect PreviewBox(engine::GameObject& player, const engine::Camera& camera) {
  // The bounds start inside out, so the first projected corner replaces both.
  engine::Vec2 lo(std::numeric_limits<float>::max());
  engine::Vec2 hi = -lo;
  const engine::Vec3 turned = player.transform().localEulerAngles();
  // 24 steps of 15 degrees run from 0 to 345; 360 would only repeat the first.
  for (int step = 0; step < 24; ++step) {
    player.transform().SetLocalEulerAngles(engine::Vec3(0, step * 15.0f, 0));
    for (auto* part : player.GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!part->mesh || !part->gameObject().activeInHierarchy()) continue;
      const engine::Vec3 a = part->mesh->boundsMin;
      const engine::Vec3 b = part->mesh->boundsMax;
      // The three low bits pick the minimum or maximum per axis: corner 5 (binary 101) takes b.x,
      // a.y, b.z. Once turned and projected, any of the eight can be the outermost.
      for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y,
                                 corner & 4 ? b.z : a.z);
        const engine::Vec3 p =
            camera.WorldToScreenPoint(part->gameObject().transform().TransformPoint(local));
        lo = glm::min(lo, engine::Vec2(p));
        hi = glm::max(hi, engine::Vec2(p));
      }
    }
  }
  // The angles saved at the start go back, so measuring does not leave the vehicle at 345 degrees.
  player.transform().SetLocalEulerAngles(turned);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A gap on one axis is enough, and touching counts as apart: a box ending at x 600 clears a list
// starting at 600.
bool Apart(const UiRect& a, const UiRect& b) {
  return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

UiRect RectOf(const char* name) {
  engine::GameObject* go = layout::FindShown(name);
  // A widget not shown gets an empty rectangle far off screen, so an action button absent for this
  // vehicle cannot collide with the preview.
  return go != nullptr ? go->GetComponent<engine::ui::RectTransform>()->GetWorldRect()
                       : UiRect{-1e6f, -1e6f, 0, 0};
}

std::string Problems() {
  std::string out;
  for (const layout::Broken& b : layout::CheckScreen()) out += b.Describe() + "\n";
  return out;
}

class GarageFrameTest : public ::testing::TestWithParam<Shape> {
 protected:
  GarageFrameTest() { art::RegisterGameSprites(); }
  // The screen size is shared by the whole process and would otherwise carry over into the next
  // test.
  ~GarageFrameTest() override { engine::Screen::SetSize(1280, 720); }
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

TEST_P(GarageFrameTest, EachVehicleTurnsClearOfTheListAndEveryRuleHolds) {
  const Shape s = GetParam();
  // Read when the screens are built.
  engine::Prefs::Use(store_.get());
  engine::Prefs::SetInt(scenes::kit::kTextSizeKey, s.textPercent);
  harvest_test::HarvestScene scene({"crops: w=Wheat\n#####\n#S.w#\n#####\n"}, *store_);
  auto& h = scene.harness();
  // Marks the hint card as seen before the 1.5 seconds run, since it would come up one second in.
  engine::Prefs::SetInt("HarvestTutorial", 1);
  engine::Screen::SetSize(s.width, s.height);
  h.Seconds(1.5);
  // Without this, a text size that was not taken up would quietly test another case twice.
  ASSERT_EQ(scenes::kit::TextSizePercent(), s.textPercent);
  engine::GameObject* opener = layout::FindShown("MenuButton");
  ASSERT_NE(opener, nullptr);
  ASSERT_TRUE(layout::Reachable(*opener));
  h.Tap(opener->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
  h.Seconds(0.3);
  auto* garage = engine::FindObjectOfType<Game::UI::Hud::PlayersHudView>();
  auto* menu = engine::FindObjectOfType<Game::UI::Hud::GameMenuHudView>();
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->Camera(), nullptr);
  const UiRect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};

  const size_t vehicles = garage->SlotViews().size();
  ASSERT_GE(vehicles, 2u);
  for (size_t i = 0; i < vehicles; ++i) {
    SCOPED_TRACE("vehicle " + std::to_string(i));
    engine::ui::UpdateLayout();
    // The list scrolls its slot into view first, as a player's finger would.
    auto* slot = garage->SlotViews()[i].get();
    ASSERT_NE(slot, nullptr);
    // A slot already reachable needs no swipe; the limit of 20 makes an unreachable one fail below
    // instead of looping forever.
    for (int tries = 0; tries < 20 && !layout::Reachable(slot->gameObject()); ++tries) {
      const UiRect list = RectOf("List");
      const engine::Vec2 mid = list.center();
      h.Swipe(mid, mid + engine::Vec2(0, 120));
      h.Seconds(0.5);
    }
    ASSERT_TRUE(layout::Reachable(slot->gameObject()));
    h.Tap(slot->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
    h.Seconds(0.3);
    // Fetched after the tap, so the box measured belongs to the slot just chosen.
    engine::GameObject* player = garage->Player();
    ASSERT_NE(player, nullptr);
    engine::ui::UpdateLayout();
    const UiRect box = PreviewBox(*player, *menu->Camera());
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.xMax() <= screen.width &&
                box.yMax() <= screen.height)
        << "the preview leaves the screen";
    for (const char* name :
         {"List", "Title", "BackButton", "CashPill", "BuyButton", "UpgradeButton", "SelectButton"}) {
      EXPECT_TRUE(Apart(box, RectOf(name)))
          << "the preview at " << box.x << "," << box.y << " " << box.width << "x" << box.height
          << " runs into " << name;
    }
    EXPECT_EQ(Problems(), "");
  }

  // With the preview's picture away the field shows under the list, and the checker says so.
  menu->RawImage()->gameObject().SetActive(false);
  // A checker that reported nothing would pass the empty comparisons in the loop, but fails here.
  EXPECT_NE(Problems().find("field covered: HudCanvas/PlayersHud/List"), std::string::npos);
}

// Seven window sizes are crossed with kTextSizes, so three text sizes give 21 cases.
std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600},
                             std::pair{2340, 1080}, std::pair{720, 1280}, std::pair{540, 1170},
                             std::pair{390, 844}})
    for (int percent : scenes::kit::kTextSizes) out.push_back({w, h, percent});
  return out;
}

INSTANTIATE_TEST_SUITE_P(SevenShapesThreeTextSizes, GarageFrameTest, testing::ValuesIn(Shapes()),
                         [](const testing::TestParamInfo<Shape>& i) {
                           // GoogleTest needs unique names of letters, digits and underscores,
                           // hence forms like 800x600Text100.
                           return std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height) + "Text" +
                                  std::to_string(i.param.textPercent);
                         });

}  // namespace garage_frame_test
