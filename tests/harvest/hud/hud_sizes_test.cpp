// Every harvest screen at the five window shapes players use (a phone upright, 4:3, 720p,
// 1080p, and a window resized while running): no two controls overlap and none leaves the
// screen, computed from the widget rectangles; the field is framed whole, clear of the HUD.
// One picture per shape is written next to the test binary for a look by eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/fields_regrown_hud.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "harvest/level/camera_controller.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"

namespace {

using engine::ui::UiRect;
using namespace Game::UI::Hud;
namespace St = Game::States;

constexpr const char* kField =
    "crops: w=Wheat\n"
    "#########\n"
    "#S.wwwww#\n"
    "#.www.ww#\n"
    "#wwww.ww#\n"
    "#########\n";

struct Control {
  std::string name;
  UiRect rect;
};

bool Overlap(const UiRect& a, const UiRect& b) {
  constexpr float kSlack = 0.5f;  // rims that touch are not an overlap
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
         a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// The controls shown under root: buttons and counter pills; a masked list counts as one.
void Collect(engine::Transform& t, std::vector<Control>& out) {
  engine::GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  const auto* rect = go.GetComponent<engine::ui::RectTransform>();
  const std::string& name = go.name();
  const bool pill = name.size() > 4 && name.compare(name.size() - 4, 4, "Pill") == 0;
  if (rect != nullptr && (go.GetComponent<engine::ui::RectMask2D>() != nullptr ||
                          go.GetComponent<engine::ui::Button>() != nullptr || pill)) {
    out.push_back({name, rect->GetWorldRect()});
    return;  // what a control holds belongs to it
  }
  for (engine::Transform* child : t.children()) Collect(*child, out);
}

void ExpectLaidOut(const std::vector<engine::GameObject*>& roots, const std::string& screen, int w,
                   int h) {
  engine::ui::UpdateLayout();
  std::vector<Control> controls;
  for (engine::GameObject* root : roots) Collect(root->transform(), controls);
  ASSERT_FALSE(controls.empty()) << screen;
  for (size_t i = 0; i < controls.size(); ++i) {
    const UiRect& r = controls[i].rect;
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f &&
                r.y + r.height <= h + 0.5f)
        << screen << ": " << controls[i].name << " leaves the " << w << "x" << h << " screen";
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(Overlap(r, controls[j].rect))
          << screen << " at " << w << "x" << h << ": " << controls[i].name << " overlaps "
          << controls[j].name;
    }
  }
}

template <typename V>
engine::GameObject* Root() {
  V* view = engine::FindObjectOfType<V>(true);
  return view != nullptr ? &view->gameObject() : nullptr;
}

engine::GameObject* Named(const char* name) {
  for (auto* button : engine::FindObjectsOfType<engine::ui::Button>(true)) {
    if (button->gameObject().name() == name) return &button->gameObject();
  }
  return nullptr;
}

struct Shape {
  int width, height;
  bool resized;  // opened at 1280x720, then resized while running
};

class HudSizesTest : public ::testing::TestWithParam<Shape> {
 protected:
  HudSizesTest() { art::RegisterGameSprites(); }
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

TEST_P(HudSizesTest, NothingOverlapsOrLeavesTheScreenAndTheFieldIsFramed) {
  const Shape s = GetParam();
  harvest_test::HarvestScene scene({kField, kField}, *store_);
  auto& h = scene.harness();
  engine::Screen::SetSize(s.resized ? 1280 : s.width, s.resized ? 720 : s.height);
  h.Seconds(1.7);
  if (s.resized) {
    engine::Screen::SetSize(s.width, s.height);
    h.Frame();
  }
  const int W = s.width;
  const int H = s.height;
  const std::string shape = std::to_string(W) + "x" + std::to_string(H);

  // Play: the bar, the pause button, and the field framed whole.
  ExpectLaidOut({Root<GamePlayHudView>(), Named("PauseButton")}, "play", W, H);
  auto* rig = engine::FindObjectOfType<CameraController>();
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->BoardInView()) << "the field is framed whole at " << shape;
  EXPECT_FALSE(rig->Following());
  // Drawn for one frame only: rendering every frame would make this slow for nothing.
  // One backend for every picture: its context is made once per test.
  std::unique_ptr<engine::RenderBackend> backend;
  if (!s.resized) backend = engine::CreateBackend(engine::BackendKind::Offscreen, W, H, {});
  const auto picture = [&](const std::string& name) {
    if (!backend) return;
    if (backend->hasGl()) {
      backend->SetUiSource(
          [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
      backend->Attach(h.engine());
      EXPECT_TRUE(backend->SaveScreenshot(name + "_" + shape + ".png"));
      backend->Detach();
    }
    engine::Screen::SetSize(W, H);
  };
  picture("harvest_hud");

  scene.Levels().pause();
  h.Frame();
  ExpectLaidOut({scene.Levels().PausePanel.get()}, "pause", W, H);
  scene.Levels().Resume();

  auto& huds = scene.Context().Get<Game::Managers::HudManager>();
  huds.ShowAdditional<ShopHudMediator>();
  ExpectLaidOut({Root<ShopHudView>()}, "shop", W, H);
  huds.HideAdditional<ShopHudMediator>();
  huds.ShowAdditional<SettingsHudMediator>();
  ExpectLaidOut({Root<SettingsHudView>()}, "settings", W, H);
  huds.HideAdditional<SettingsHudMediator>();
  huds.ShowAdditional<NotEnoughCashHudMediator>();
  ExpectLaidOut({Root<NotEnoughCashHudView>()}, "notice", W, H);
  huds.HideAdditional<NotEnoughCashHudMediator>();
  huds.ShowAdditional<FieldsRegrownHudMediator>();
  ExpectLaidOut({Root<FieldsRegrownHudView>()}, "fields regrown", W, H);
  picture("harvest_regrown");
  huds.HideAdditional<FieldsRegrownHudMediator>();

  // The garage: its list, its actions and the back button.
  scene.States().SwitchToState<St::GameMenuState>();
  h.Seconds(0.3);
  ExpectLaidOut({Root<GameMenuHudView>(), Root<PlayersHudView>()}, "garage", W, H);
  picture("harvest_garage");
  // The largest vehicle's preview, turning beside the list, as a picture to look at.
  if (auto* garage = engine::FindObjectOfType<PlayersHudView>(); garage != nullptr && backend) {
    engine::ui::UpdateLayout();
    engine::ui::Button* last = garage->SlotViews().back()->_button.get();
    ASSERT_NE(last, nullptr);
    h.Tap(last->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
    h.Seconds(0.4);
    picture("harvest_garage_last");
  }
  scene.States().SwitchToState<St::GamePlayState>();
  h.Frame();

  // Level complete, with every offer on screen at once.
  scene.States().SwitchToState<St::GameLevelCompleteState>();
  h.Seconds(3.2);
  auto* complete = engine::FindObjectOfType<LevelCompleteHudView>();
  ASSERT_NE(complete, nullptr);
  complete->AdsCashLvlButton()->gameObject().SetActive(true);
  complete->AdsCashLvlLostButton()->gameObject().SetActive(true);
  complete->CashLvlLostHolder()->SetActive(true);
  ExpectLaidOut({&complete->gameObject()}, "level complete", W, H);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudSizesTest,
                         testing::Values(Shape{1280, 720, false}, Shape{1920, 1080, false},
                                         Shape{800, 600, false}, Shape{720, 1280, false},
                                         Shape{720, 1280, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) +
                                  (info.param.resized ? "Resized" : "");
                         });

}  // namespace
