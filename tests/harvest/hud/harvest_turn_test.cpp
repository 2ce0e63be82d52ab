// A window turned between landscape and portrait in the middle of a harvest field, through the
// backend's own resize path: every screen is laid out again at once for the new shape (the
// layout rules hold, the canvases take the upright reference, the field is framed for it), and
// nothing of the run changes — the tiles cut, the cash, the screen that was up, a video being
// watched — and the win is paid exactly once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_controller.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/level/camera_controller.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/layout/layout_rules.hpp"

// Named, not anonymous: the unity build puts this file beside others with helpers of these names.
namespace harvest_turn_test {

using harvest_test::HarvestScene;
namespace St = Game::States;
namespace layout = scenes::layout;

// Right from the start cuts the top row's three tiles; left, down and right cut the rest.
constexpr const char* kField =
    "crops: w=Wheat\n"
    "#######\n"
    "#S.www#\n"
    "#.#####\n"
    "#wwww.#\n"
    "#######\n";

enum class At { HintCard, Playing, Paused, Garage, Shop, LevelComplete, Video };

struct Case {
  const char* name;
  At at;
  // The widget that shows the screen the turn must keep up.
  const char* shown;
};

class HarvestTurnTest : public ::testing::TestWithParam<Case> {
 protected:
  HarvestTurnTest() { art::RegisterGameSprites(); }
  ~HarvestTurnTest() override { engine::Screen::SetSize(1280, 720); }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

engine::Vec2 CentreOf(const engine::GameObject& go) {
  return go.GetComponent<engine::ui::RectTransform>()->GetWorldRect().center();
}

// A tap on a shown widget where the player would put a finger.
bool TapOn(testing_support::Harness& h, const char* name) {
  engine::GameObject* go = layout::FindShown(name);
  if (go == nullptr || !layout::Reachable(*go)) return false;
  h.Tap(CentreOf(*go));
  h.Frames(2);
  return true;
}

// A slide as a finger draws it across the middle of the screen.
void Slide(HarvestScene& scene, engine::Vec2 direction) {
  const engine::Vec2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                            static_cast<float>(engine::Screen::height()) * 0.5f);
  scene.harness().Swipe(centre, centre + direction * 160.0f);
  ASSERT_TRUE(scene.DriveUntilIdle());
}

// The HUD canvas shown now.
engine::ui::CanvasScaler* HudScaler() {
  for (auto* scaler : engine::FindObjectsOfType<engine::ui::CanvasScaler>()) {
    if (scaler->gameObject().name() == "HudCanvas" && scaler->gameObject().activeInHierarchy())
      return scaler;
  }
  return nullptr;
}

// What a run is made of: none of it may change when the window turns.
struct RunState {
  size_t standing = 0;
  int32_t cash = 0;
  int32_t cashLvl = 0;
  int32_t wonCash = 0;
  int32_t level = 0;
  engine::Vec3 vehicle{0};
  bool operator==(const RunState&) const = default;
};

RunState RunOf(HarvestScene& scene) {
  RunState r;
  r.standing = scene.Standing().size();
  r.cash = scene.Manager().Model.Cash;
  r.cashLvl = scene.Manager().Model.CashLvl;
  r.wonCash = scene.Manager().WonCash;
  r.level = engine::Prefs::GetInt("Level", 0);
  if (scene.Manager().Player != nullptr) r.vehicle = scene.VehiclePosition();
  return r;
}

// The layout rules broken now; `minimumsOnly` keeps to the readable and touch minimums.
std::string Problems(bool minimumsOnly = false) {
  std::string out;
  for (const layout::Broken& b : layout::CheckScreen()) {
    if (minimumsOnly && b.rule != "small text" && b.rule != "small target") continue;
    out += b.Describe() + "\n";
  }
  return out;
}

TEST_P(HarvestTurnTest, TheScreensLayOutAgainAndTheRunGoesOnUnchanged) {
  const Case c = GetParam();
  HarvestScene scene({kField, kField}, *store_);
  // Seen before, the hint card does not come (it would come one second in).
  if (c.at != At::HintCard) engine::Prefs::SetInt("HarvestTutorial", 1);
  auto& h = scene.harness();
  // The player's window: the offscreen one hears a resize the way a desktop window does.
  std::unique_ptr<engine::RenderBackend> backend =
      engine::CreateBackend(engine::BackendKind::Offscreen, 1280, 720, {});
  const auto turn = [&](int w, int hgt) {
    if (backend->hasGl()) {
      backend->Attach(h.engine());
      SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, hgt);
      h.Frame();
      backend->Detach();
    } else {
      engine::Screen::SetSize(w, hgt);
      h.Frame();
    }
    ASSERT_EQ(engine::Screen::width(), w);
    ASSERT_EQ(engine::Screen::height(), hgt);
    h.Frames(3);
  };
  if (c.at == At::Video) {
    scene.fakeAds()->autoFill = true;
    engine::FindObjectOfType<AdsController>()->RequestRewarded();
  }
  h.Seconds(1.5);
  if (c.at == At::HintCard) {
    ASSERT_NE(layout::FindShown("TutorialPanel"), nullptr);
  }

  // Three tiles cut by a real slide; their cash flies in and its popups are gone.
  Slide(scene, {1, 0});
  h.Seconds(3.0);
  ASSERT_EQ(scene.Standing().size(), 4u);
  ASSERT_GT(scene.Manager().Model.CashLvl, 0);
  const auto finishField = [&] {
    Slide(scene, {-1, 0});
    Slide(scene, {0, -1});
    Slide(scene, {1, 0});
    ASSERT_TRUE(scene.Standing().empty());
  };

  switch (c.at) {
    case At::HintCard:
    case At::Playing:
      break;
    case At::Paused:
      ASSERT_TRUE(TapOn(h, "PauseButton"));
      break;
    case At::Garage:
      ASSERT_TRUE(TapOn(h, "MenuButton"));
      h.Frames(10);
      break;
    case At::Shop:
      ASSERT_TRUE(TapOn(h, "ShopButton"));
      break;
    case At::LevelComplete:
    case At::Video:
      finishField();
      ASSERT_TRUE(h.FramesUntil([] { return layout::FindShown("NextButton") != nullptr; }, 600));
      h.Frames(10);
      if (c.at == At::Video) {
        ASSERT_TRUE(TapOn(h, "VideoButton"));
        ASSERT_NE(engine::AdNetworks::Units().showing(), nullptr) << "the video plays";
      }
      break;
  }
  h.Frames(20);
  ASSERT_NE(layout::FindShown(c.shown), nullptr) << c.shown;
  const RunState before = RunOf(scene);
  const float timeScale = engine::Time::timeScale();
  auto* rig = engine::FindObjectOfType<CameraController>();
  ASSERT_NE(rig, nullptr);

  for (const auto& [w, hgt] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    turn(w, hgt);
    ASSERT_NE(HudScaler(), nullptr);
    EXPECT_EQ(HudScaler()->referenceResolution(), engine::Vec2(w, hgt)) << "laid out for the shape";
    EXPECT_NE(layout::FindShown(c.shown), nullptr) << c.shown << " is still up";
    // The ad's own screen is not the game's.
    if (c.at != At::Video) {
      EXPECT_EQ(Problems(), "");
    }
    EXPECT_EQ(RunOf(scene), before);
    EXPECT_EQ(engine::Time::timeScale(), timeScale);
    if (c.at == At::Garage) {
      EXPECT_EQ(layout::FindShown("PauseButton"), nullptr) << "not over the garage";
    }
    if (c.at == At::Paused) {
      // Under the pause screen's shade and its banner the play screen's buttons are away.
      EXPECT_EQ(layout::FindShown("MenuButton"), nullptr);
      EXPECT_EQ(layout::FindShown("PauseButton"), nullptr);
    }
    if (c.at == At::HintCard || c.at == At::Playing) {
      EXPECT_TRUE(rig->BoardInView()) << "the field framed clear of the HUD";
      EXPECT_EQ(rig->HudReference, engine::Vec2(w, hgt));
    }
  }

  // Played on after the turn: the screen that was up works, the field is finished, the win
  // is paid once.
  int32_t paid = before.cash;
  switch (c.at) {
    case At::HintCard:
    case At::Playing:
      break;
    case At::Paused:
      ASSERT_TRUE(TapOn(h, "ResumeButton"));
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      EXPECT_NE(layout::FindShown("MenuButton"), nullptr) << "back with play";
      EXPECT_NE(layout::FindShown("PauseButton"), nullptr);
      break;
    case At::Garage:
      ASSERT_TRUE(TapOn(h, "BackButton"));
      h.Frames(10);
      ASSERT_TRUE(scene.In<St::GamePlayState>());
      break;
    case At::Shop:
      ASSERT_TRUE(TapOn(h, "CloseButton"));
      break;
    case At::Video:
      scene.fakeAds()->Close(true);
      h.Frames(5);
      paid += before.wonCash;  // the doubling, once
      break;
    case At::LevelComplete:
      break;
  }
  if (c.at != At::LevelComplete && c.at != At::Video) {
    if (c.at == At::Paused || c.at == At::Garage || c.at == At::Shop) {
      EXPECT_EQ(layout::FindShown(c.shown), nullptr) << c.shown << " closed by its own button";
    }
    finishField();
    ASSERT_TRUE(h.FramesUntil([] { return layout::FindShown("NextButton") != nullptr; }, 600));
    h.Frames(10);
    ASSERT_TRUE(scene.In<St::GameLevelCompleteState>());
    paid += scene.Manager().WonCash;
    EXPECT_EQ(scene.Manager().WonCash, scene.Manager().Model.Cash - before.cash);
    turn(1280, 720);
    EXPECT_EQ(Problems(), "");
  }
  EXPECT_EQ(scene.Manager().Model.Cash, paid);
  ASSERT_TRUE(TapOn(h, "NextButton"));
  h.Frames(5);
  ASSERT_TRUE(scene.In<St::GamePlayState>()) << "the next field";
  EXPECT_EQ(scene.Standing().size(), 7u);
  EXPECT_EQ(scene.Manager().Model.Cash, paid) << "the win is paid exactly once";
  EXPECT_EQ(engine::Prefs::GetInt("Level", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(States, HarvestTurnTest,
                         testing::Values(Case{"HintCard", At::HintCard, "TutorialPanel"},
                                         Case{"Playing", At::Playing, "GamePlayHud"},
                                         Case{"Paused", At::Paused, "PausePanel"},
                                         Case{"Garage", At::Garage, "PlayersHud"},
                                         Case{"Shop", At::Shop, "ShopHud"},
                                         Case{"LevelComplete", At::LevelComplete, "NextButton"},
                                         Case{"Video", At::Video, "LevelCompleteHud"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window made much smaller without turning: once it holds its new size the screens are laid
// out again, so the minimums hold at the new scale; while it is being dragged they are not
// built at every step.
TEST(HarvestShrinkTest, AWindowMadeSmallerKeepsTheMinimumsOnceItHoldsItsSize) {
  art::RegisterGameSprites();
  std::unique_ptr<engine::PrefStore> store = engine::PrefStore::OpenMemory();
  HarvestScene scene({kField}, *store);
  auto& h = scene.harness();
  engine::Prefs::SetInt("HarvestTutorial", 1);
  h.Seconds(1.5);
  Slide(scene, {1, 0});
  h.Seconds(3.0);
  const RunState before = RunOf(scene);
  engine::ui::CanvasScaler* built = HudScaler();
  for (int width : {1200, 1100, 1000, 900, 800, 700}) {
    engine::Screen::SetSize(width, width * 9 / 16);
    h.Frame();
  }
  EXPECT_EQ(HudScaler(), built) << "not built again while the size keeps changing";
  engine::Screen::SetSize(640, 360);
  h.Frames(10);
  EXPECT_NE(HudScaler(), built) << "built again once the size held";
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(RunOf(scene), before);
  engine::Screen::SetSize(1280, 720);
}

}  // namespace harvest_turn_test

namespace harvest_turn_test {

// The vehicle meets a crop it cannot cut and the upgrade offer comes up; the window turns, and
// then is made much smaller: each time the offer is made again for the new shape, for the same
// crop, and stays up, readable and closable.
TEST(HarvestTurnOfferTest, AnUpgradeOfferUpWhenTheWindowTurnsStaysUpAndCloses) {
  art::RegisterGameSprites();
  std::unique_ptr<engine::PrefStore> store = engine::PrefStore::OpenMemory();
  // Corn is for a higher level of the first vehicle; the wheat below keeps the field going.
  HarvestScene scene({"crops: w=Wheat c=Corn\n#######\n#S.c..#\n#.#####\n#w#####\n#######\n"},
                     *store);
  auto& h = scene.harness();
  engine::Prefs::SetInt("HarvestTutorial", 1);
  h.Seconds(1.5);
  Slide(scene, {1, 0});
  ASSERT_TRUE(h.FramesUntil([] { return layout::FindShown("UpgradePopupClose") != nullptr; }, 120));
  h.Seconds(0.5);
  for (const auto& [w, hgt] : {std::pair{720, 1280}, std::pair{360, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    engine::GameObject* before = layout::FindShown("UpgradePlayerPopup");
    ASSERT_NE(before, nullptr);
    engine::Screen::SetSize(w, hgt);
    h.Seconds(0.6);  // a smaller window waits for its size to hold; the offer pops in again
    EXPECT_EQ(HudScaler()->referenceResolution(), engine::Vec2(720, 1280));
    engine::GameObject* after = layout::FindShown("UpgradePlayerPopup");
    ASSERT_NE(after, nullptr) << "the offer is still up";
    EXPECT_NE(after, before) << "made again for the new shape";
    EXPECT_NE(layout::FindShown("UpgradeButton"), nullptr) << "for the same crop: an upgrade";
    EXPECT_EQ(Problems(true), "");
  }
  EXPECT_TRUE(TapOn(h, "UpgradePopupClose"));
  h.Frames(5);
  EXPECT_EQ(layout::FindShown("UpgradePlayerPopup"), nullptr) << "closed by its own button";
  engine::Screen::SetSize(1280, 720);
}

}  // namespace harvest_turn_test
