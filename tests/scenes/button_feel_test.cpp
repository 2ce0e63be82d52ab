// Every button of the main menu, the mode screen and the farm level, shown or not, answers a
// press like the rest of the game's (the harvest mode has its own check).
#include <gtest/gtest.h>

#include <memory>

#include "menus/app_controller.hpp"
#include "menus/profile.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/build_table.hpp"
#include "support/harness.hpp"

namespace {

class ButtonFeel : public ::testing::TestWithParam<int> {};

TEST_P(ButtonFeel, EveryButtonOfTheSceneHasThePressFeel) {
  AppController::ResetForTests();
  engine::Screen::SetSize(1280, 720);
  auto store = engine::PrefStore::OpenMemory();
  engine::Prefs::Use(store.get());
  {
    testing_support::Harness h;
    auto ads = std::make_unique<testing_support::FakeAdNetworks>(h.engine());
    h.engine().SetBuildTable(scenes::BuildTable());
    h.engine().LoadSceneNow(GetParam());
    h.Frames(5);
    const auto buttons = engine::FindObjectsOfType<engine::ui::Button>(true);
    ASSERT_GT(buttons.size(), 3u);
    for (engine::ui::Button* button : buttons)
      EXPECT_NE(button->gameObject().GetComponent<ButtonAnimation>(), nullptr)
          << "scene " << GetParam() << ": " << button->gameObject().name();
    h.engine().LoadSceneNow([](engine::Scene&) {});
    ads.reset();
  }
  engine::Prefs::Use(nullptr);
  AppController::ResetForTests();
}

// The main menu, the mode screen and the farm level.
INSTANTIATE_TEST_SUITE_P(Scenes, ButtonFeel, ::testing::Values(1, 2, 4));

}  // namespace
