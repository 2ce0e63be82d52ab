// Screenshot checks of the HUD layouts in the harvest scene, rendered offscreen: the gameplay
// bar over the field, the garage with the vehicle preview its camera renders, and the
// level-complete HUD. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/harvest/harvest_scene.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"

namespace {

using namespace Game::UI::Hud;

constexpr const char* kField =
    "crops: w=Wheat\n"
    "#######\n"
    "#S.www#\n"
    "#.www.#\n"
    "#######\n";

struct Rgb {
  int r, g, b;
};

class HarvestHudScreenshotTest : public ::testing::Test {
 protected:
  HarvestHudScreenshotTest() { art::RegisterGameSprites(); }

  // The pixel at screen point p (origin bottom-left).
  static Rgb At(const engine::Image& image, engine::Vec2 p) {
    const int x = static_cast<int>(p.x);
    const int y = image.height - 1 - static_cast<int>(p.y);
    const uint8_t* px = image.at(x, y);
    return {px[0], px[1], px[2]};
  }
  static bool Near(Rgb a, engine::Vec4 b, int tolerance = 40) {
    return std::abs(a.r - static_cast<int>(b.r * 255)) <= tolerance &&
           std::abs(a.g - static_cast<int>(b.g * 255)) <= tolerance &&
           std::abs(a.b - static_cast<int>(b.b * 255)) <= tolerance;
  }
  // A point on a button's face, clear of its centred label.
  static engine::Vec2 Face(engine::ui::Button* button) {
    engine::ui::UpdateLayout();
    const engine::ui::UiRect r = button->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
    return {r.x + 14, r.y + r.height * 0.5f};
  }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

TEST_F(HarvestHudScreenshotTest, BarGarageAndLevelCompleteAreDrawn) {
  harvest_test::HarvestScene scene({kField}, *store_);
  auto backend = engine::CreateBackend(engine::BackendKind::Offscreen, 1280, 720, {});
  if (!backend->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
  backend->SetUiSource(
      [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
  backend->Attach(scene.harness().engine());
  scene.harness().Seconds(1.7);

  engine::Image shot;
  auto* bar = engine::FindObjectOfType<GamePlayHudView>();
  ASSERT_TRUE(backend->CaptureFrame(shot));
  EXPECT_TRUE(Near(At(shot, Face(bar->MenuButton())), engine::Vec4(0.30f, 0.71f, 0.29f, 1)));
  EXPECT_TRUE(Near(At(shot, Face(bar->ShopButton())), engine::Vec4(0.98f, 0.62f, 0.13f, 1)));

  // The garage: the preview camera's picture shows the vehicle on the right half.
  scene.States().SwitchToState<Game::States::GameMenuState>();
  scene.harness().Seconds(0.5);
  ASSERT_TRUE(backend->CaptureFrame(shot));
  const Rgb sky = At(shot, {1260, 300});
  int vehicle = 0;
  int samples = 0;
  for (int y = 200; y < 560; y += 8) {
    for (int x = 680; x < 1220; x += 8) {
      const Rgb p = At(shot, {static_cast<float>(x), static_cast<float>(y)});
      ++samples;
      if (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 60) ++vehicle;
    }
  }
  EXPECT_GT(vehicle, samples / 10) << "the preview shows the vehicle";
  auto* garage = engine::FindObjectOfType<PlayersHudView>();
  EXPECT_TRUE(Near(At(shot, Face(garage->UpgradeButton())), engine::Vec4(0.22f, 0.52f, 0.93f, 1)));

  scene.States().SwitchToState<Game::States::GamePlayState>();
  scene.harness().Frame();
  scene.States().SwitchToState<Game::States::GameLevelCompleteState>();
  scene.harness().Seconds(3.2);
  ASSERT_TRUE(backend->CaptureFrame(shot));
  auto* complete = engine::FindObjectOfType<LevelCompleteHudView>();
  EXPECT_TRUE(Near(At(shot, Face(complete->CloseButton())), engine::Vec4(0.30f, 0.71f, 0.29f, 1)));
  backend->Detach();
}

}  // namespace
