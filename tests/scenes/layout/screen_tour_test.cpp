// The layout checker's walk, headless: every screen and panel reached by taps at each window
// shape, with a way out of each (its close button on screen, the back key) and no broken rule.
#include "scenes/layout/screen_tour.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menus/menu_fixture.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "scenes/ui_kit.hpp"

namespace {

struct Shape {
  int width, height;
};

class ScreenTourTest : public menus_test::MenuTest, public testing::WithParamInterface<Shape> {};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST_P(ScreenTourTest, EveryScreenAndPanelOpensClosesAndKeepsTheRules) {
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  h_.engine().LoadSceneNow(0);
  scenes::layout::TourHooks hooks;
  hooks.frame = [this] { h_.Frame(); };
  const scenes::layout::TourResult r = scenes::layout::RunScreenTour(hooks);
  for (const char* stop : {"main_menu_first_run", "main_menu", "settings", "profile", "daily_rewards", "daily_gift",
                           "lucky_wheel", "garage", "mode_screen", "harvest_play", "harvest_garage", "harvest_pause",
                           "farm_intro", "farm_hud", "farm_pause"})
    EXPECT_NE(std::find(r.stops.begin(), r.stops.end(), stop), r.stops.end()) << stop;
  EXPECT_TRUE(r.problems.empty()) << Joined(r.problems);
}

INSTANTIATE_TEST_SUITE_P(SevenShapes, ScreenTourTest,
                         testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{800, 600},
                                         Shape{2340, 1080}, Shape{720, 1280}, Shape{540, 1170},
                                         Shape{390, 844}),
                         [](const testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace


namespace {

class LargeTextTourTest : public menus_test::MenuTest, public testing::WithParamInterface<Shape> {};

// At the largest text size every label still fits its box: grown where there is room, given
// back where there is none, never below the layout's own size, and no two labels crowd each
// other (the first run's hint under the title on a wide screen, the wheel's timer under its
// caption, the harvest tutorial's hint under its title, the level-complete moves under
// "Level Complete!", the cash bands' amounts under their captions on a large screen).
TEST_P(LargeTextTourTest, EveryScreenKeepsTheRulesAtTheLargestTextSize) {
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  engine::Prefs::SetInt(scenes::kit::kTextSizeKey, 150);
  h_.engine().LoadSceneNow(0);
  scenes::layout::TourHooks hooks;
  hooks.frame = [this] { h_.Frame(); };
  const scenes::layout::TourResult r = scenes::layout::RunScreenTour(hooks);
  EXPECT_GE(r.stops.size(), 12u);
  EXPECT_TRUE(r.problems.empty()) << Joined(r.problems);
}

INSTANTIATE_TEST_SUITE_P(SevenShapes, LargeTextTourTest,
                         testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{800, 600},
                                         Shape{2340, 1080}, Shape{720, 1280}, Shape{540, 1170},
                                         Shape{390, 844}),
                         [](const testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace

namespace {

class WindowTurnTest : public menus_test::MenuTest {};

// A window turned across landscape and portrait while a menu is up: the menu is laid out again
// at once for the new shape, with the panel that was open open again and every rule kept.
TEST_F(WindowTurnTest, TheMenuAndItsOpenPanelLayOutAgainForTheNewShape) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  struct Case {
    const char* opener;
    const char* panel;
  };
  for (const Case& c : {Case{"SettingsButton", "SettingsPanel"}, Case{"SpinWheelButton", "SpinPanel"},
                        Case{"DailyRewardButton", "DailyPanel"}}) {
    SCOPED_TRACE(c.panel);
    engine::Screen::SetSize(1280, 720);
    Open(1);
    ASSERT_TRUE(Click(c.opener));
    ASSERT_TRUE(IsShown(c.panel));
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
      engine::Screen::SetSize(w, h);
      for (int i = 0; i < 6; ++i) h_.Frame();
      EXPECT_TRUE(IsShown(c.panel)) << w << "x" << h;
      engine::GameObject* canvas = scenes::layout::FindShown("MainMenuCanvas");
      ASSERT_NE(canvas, nullptr);
      EXPECT_EQ(canvas->GetComponent<engine::ui::CanvasScaler>()->referenceResolution(),
                engine::Vec2(w, h));
      for (const auto& b : scenes::layout::CheckScreen()) ADD_FAILURE() << w << "x" << h << " " << b.Describe();
    }
  }
}

}  // namespace
