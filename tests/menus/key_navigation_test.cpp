// The menus without a mouse: Tab and the arrows move the focus over what a tap could reach,
// Enter presses, Escape goes back, from the main menu into a harvest field and home again.
#include "menus/key_navigation.hpp"

#include <gtest/gtest.h>

#include <string>

#include "menus/menu_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/layout/layout_rules.hpp"

namespace {

class KeyNavigationTest : public menus_test::MenuTest {
 protected:
  void Key(engine::Key k) {
    engine::Input::SetKey(k, true);
    h_.Frame();
    engine::Input::SetKey(k, false);
    h_.Frame();
  }
  std::string Focused() {
    auto* f = KeyNavigation::Ensure().focused();
    return f ? f->gameObject().name() : "";
  }
  // Tabs until the named widget has the focus; false when a whole round never reaches it.
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      if (Focused() == name) return true;
      Key(engine::Key::Tab);
    }
    return Focused() == name;
  }
  bool WaitFor(const std::string& name, int frames = 900) {
    return h_.FramesUntil([&] { return scenes::layout::FindShown(name) != nullptr; }, frames);
  }
};

TEST_F(KeyNavigationTest, KeysAloneReachAHarvestFieldAndComeBack) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  Open(1);
  ASSERT_TRUE(WaitFor("MainMenuPanel"));
  EXPECT_EQ(Focused(), "") << "no ring until a key is used";

  // A panel: its buttons alone take the focus, Escape closes it.
  ASSERT_TRUE(TabTo("SettingsButton"));
  Key(engine::Key::Enter);
  ASSERT_TRUE(WaitFor("SettingsPanel", 30));
  Key(engine::Key::Tab);
  EXPECT_NE(scenes::layout::PathOf(KeyNavigation::Ensure().focused()->gameObject())
                .find("SettingsPanel"),
            std::string::npos)
      << "the focus stays inside the open panel";
  Key(engine::Key::Escape);
  h_.Frames(5);
  EXPECT_FALSE(IsShown("SettingsPanel"));

  // The arrows walk the menu: down from Play reaches the links under it.
  ASSERT_TRUE(TabTo("PlayButton"));
  Key(engine::Key::Down);
  EXPECT_TRUE(Focused() == "RateUsButton" || Focused() == "MoreGamesButton") << Focused();
  ASSERT_TRUE(TabTo("PlayButton"));
  Key(engine::Key::Enter);
  ASSERT_TRUE(WaitFor("HarvestCard", 300));
  ASSERT_TRUE(TabTo("HarvestButton"));
  Key(engine::Key::Enter);
  ASSERT_TRUE(h_.FramesUntil([&] {
    auto* go = scenes::layout::FindShown("PauseButton");
    return go && scenes::layout::Reachable(*go);
  }, 1800));

  // On the field the arrows steer; Escape pauses and Tab finds Home.
  Key(engine::Key::Escape);
  ASSERT_TRUE(WaitFor("PausePanel", 60));
  ASSERT_TRUE(TabTo("HomeButton"));
  Key(engine::Key::Enter);
  EXPECT_TRUE(WaitFor("MainMenuPanel", 900));
}

}  // namespace
