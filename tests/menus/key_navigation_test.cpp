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

namespace {

class FirstKeyTest : public KeyNavigationTest {};

// No ring shows until a key is used; the first key on a screen goes to what the screen is for:
// an arrow or Tab shows the ring on it, Enter presses it. A panel without such a button shows
// the ring on its first one and presses nothing.
TEST_F(FirstKeyTest, TheFirstKeyOnAScreenGoesToItsMainButton) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  for (const engine::Key k : {engine::Key::Down, engine::Key::Tab, engine::Key::Right}) {
    Open(1);
    ASSERT_TRUE(WaitFor("MainMenuPanel"));
    ASSERT_EQ(Focused(), "");
    Key(k);
    EXPECT_EQ(Focused(), "PlayButton") << static_cast<int>(k);
  }

  // Enter and Space with nothing focused press Play.
  for (const engine::Key k : {engine::Key::Enter, engine::Key::Space}) {
    Open(1);
    ASSERT_TRUE(WaitFor("MainMenuPanel"));
    Key(k);
    EXPECT_TRUE(WaitFor("FarmCard", 300)) << static_cast<int>(k);
  }

  // On the mode screen the mode's first level, then Next once a level is picked.
  ASSERT_FALSE(IsShown("NextButton"));
  Key(engine::Key::Enter);
  EXPECT_TRUE(IsShown("NextButton"));
  EXPECT_EQ(Focused(), "Face");
  Key(engine::Key::Escape);
  ASSERT_TRUE(WaitFor("MainMenuPanel", 300));

  // The settings have no such button: the ring comes up, nothing changes.
  ASSERT_TRUE(Click("SettingsButton"));
  ASSERT_TRUE(WaitFor("SettingsPanel", 30));
  Key(engine::Key::Enter);
  EXPECT_NE(Focused(), "");
  EXPECT_NE(scenes::layout::PathOf(KeyNavigation::Ensure().focused()->gameObject()).find("SettingsPanel"),
            std::string::npos);
  EXPECT_TRUE(IsShown("SettingsPanel"));
  Key(engine::Key::Escape);
  h_.Frames(5);

  // The daily calendar's Claim takes the first Enter.
  ASSERT_TRUE(Click("DailyRewardButton"));
  ASSERT_TRUE(WaitFor("DailyPanel", 30));
  const int coins = engine::Prefs::GetInt("Coins", 0);
  Key(engine::Key::Enter);
  h_.Frames(5);
  EXPECT_GT(engine::Prefs::GetInt("Coins", 0), coins) << "the day's coins are paid";
}

// The Enter that ends typing a name is the name box's own: it saves the name and the menu
// behind does not take it as a press of Play.
TEST_F(FirstKeyTest, EnterInTheNameBoxSavesTheNameAndPressesNothingElse) {
  Open(1, false);
  ASSERT_TRUE(WaitFor("ChangenameBox", 30));
  ASSERT_TRUE(Click("NameInput"));
  engine::Input::AddText("Ada");
  h_.Frame();
  // A space typed in the box, with the ring on the box's Save, types a space and presses nothing.
  Key(engine::Key::Tab);
  ASSERT_EQ(Focused(), "SaveNameButton");
  ASSERT_TRUE(Click("NameInput"));
  engine::Input::AddText(" L");
  engine::Input::SetKey(engine::Key::Space, true);
  h_.Frame();
  engine::Input::SetKey(engine::Key::Space, false);
  h_.Frame();
  EXPECT_TRUE(IsShown("ChangenameBox")) << "the space pressed Save";
  Key(engine::Key::Enter);
  h_.Frames(10);
  EXPECT_FALSE(IsShown("ChangenameBox"));
  EXPECT_EQ(engine::Prefs::GetString("PlayerName", ""), "Ada L");
  h_.Frames(30);
  EXPECT_TRUE(IsShown("MainMenuPanel"));
  EXPECT_EQ(Scene(), 1) << "Play was not pressed";
}

// Over a harvest field the arrows steer; while the pause panel is up the first arrow finds
// Resume and the first Enter resumes.
TEST_F(FirstKeyTest, TheHarvestPausePanelTakesTheFirstKey) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  Open(1);
  ASSERT_TRUE(WaitFor("MainMenuPanel"));
  ASSERT_TRUE(Click("PlayButton"));
  ASSERT_TRUE(WaitFor("HarvestCard", 300));
  ASSERT_TRUE(Click("HarvestButton"));
  ASSERT_TRUE(h_.FramesUntil([&] {
    auto* go = scenes::layout::FindShown("PauseButton");
    return go && scenes::layout::Reachable(*go);
  }, 1800));
  Key(engine::Key::Escape);
  ASSERT_TRUE(WaitFor("PausePanel", 60));
  ASSERT_EQ(Focused(), "");
  Key(engine::Key::Down);
  EXPECT_EQ(Focused(), "ResumeButton");
  Key(engine::Key::Escape);
  h_.Frames(5);
  ASSERT_FALSE(IsShown("PausePanel"));
  Key(engine::Key::Escape);
  ASSERT_TRUE(WaitFor("PausePanel", 60));
  ASSERT_EQ(Focused(), "");
  Key(engine::Key::Enter);
  h_.Frames(5);
  EXPECT_FALSE(IsShown("PausePanel")) << "Enter resumed";
}

}  // namespace
