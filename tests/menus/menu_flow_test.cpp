// The road into a farm level, clicked from the main menu as a player would, headless.
#include "menus/currency_manager.hpp"
#include "menus/menu_fixture.hpp"

using menus_test::MenuTest;

namespace {

// Walks the menus by clicks alone, once along the whole road from Play to a farm level and once
// over the main menu's buttons. The choices made on the way live in AppController's statics, which
// carry mode, level and tractor across the scene loads, so they are checked again at the end.
// Preferences are set before Open(1), because the menu takes its first-run state from them when it
// comes up.
class MenuFlow : public MenuTest {};

TEST_F(MenuFlow, MainMenuModeLevelGarageBuySelectNextIntoTheFarmLevel) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  // A stored 4 opens levels 0 to 4 of mode 1, so level 2 below can be picked.
  engine::Prefs::SetInt("uLevels1", 4);
  Open(1);
  ASSERT_TRUE(CurrencyManager::instance);
  // The manager is there only once the scene is open. 500 + 2500 makes 3000, and paying 2500 for
  // Meadowlark leaves the 500 checked later.
  CurrencyManager::instance->AddCoins(2500);  // 500 + 2500: exactly Meadowlark and change

  ASSERT_TRUE(Click("PlayButton"));
  h_.Frame();
  ASSERT_EQ(Scene(), 2);
  ASSERT_TRUE(Click("ModeButton1"));
  EXPECT_EQ(AppController::SelectedMode, 1);
  EXPECT_TRUE(IsShown("LevelGrid1"));
  EXPECT_FALSE(IsShown("LevelGrid0"));
  ASSERT_TRUE(Click("Mode1Level2"));
  EXPECT_EQ(AppController::SelectedLevel, 2);
  ASSERT_TRUE(Click("NextButton"));
  h_.Frame();

  // The garage opens on its own, with the road on into the level.
  ASSERT_EQ(Scene(), 1);
  h_.Frame();
  EXPECT_TRUE(IsShown("CharacterSelectionPanel"));
  EXPECT_FALSE(IsShown("MainMenuPanel"));
  EXPECT_TRUE(IsShown("GarageNextButton"));
  EXPECT_TRUE(IsShown("BackBtn2"));
  ASSERT_TRUE(Click("NextTractorButton"));
  h_.Frames(2);
  EXPECT_TRUE(IsShown("BuyButton"));
  ASSERT_TRUE(Click("BuyButton"));
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 500);
  EXPECT_EQ(engine::Prefs::GetInt("Cars1", 0), 1);
  EXPECT_EQ(AppController::selectedPlayer, 0) << "buying does not pick";
  ASSERT_TRUE(Click("SelectButton"));
  EXPECT_EQ(AppController::selectedPlayer, 1);

  ASSERT_TRUE(Click("GarageNextButton"));
  EXPECT_FALSE(AppController::IsFromModeSelection);
  // Scene 3 is passed through on the way to scene 4, so it has to be caught first, within 10
  // frames.
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 3; }, 10));
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 4; }, 120));
  EXPECT_FALSE(AppController::IsFromMainMenu) << "the hub took its flag";
  EXPECT_EQ(AppController::SelectedMode, 1);
  EXPECT_EQ(AppController::SelectedLevel, 2);
  EXPECT_EQ(AppController::selectedPlayer, 1);
}

}  // namespace

namespace {

class MainMenuButtons : public MenuTest {};

TEST_F(MainMenuButtons, EveryButtonLeadsWhereItSays) {
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  engine::Prefs::SetInt("TutorialFinished", 1);
  Open(1);
  const struct {
    const char* button;
    const char* opens;
    const char* close;
  } panels[] = {
      {"DailyRewardButton", "DailyPanel", "DailyCloseButton"},
      {"SpinWheelButton", "SpinPanel", "SpinCloseButton"},
      {"ProfileButton", "ProfilePanel", "ProfileCloseButton"},
      {"SettingsButton", "SettingsPanel", "SettingsCloseButton"},
      {"GarageButton", "CharacterSelectionPanel", "BackBtn1"},
  };
  // Each panel is closed before the next is opened, so every round starts from the main menu.
  for (const auto& p : panels) {
    SCOPED_TRACE(p.button);
    ASSERT_TRUE(Click(p.button));
    EXPECT_TRUE(IsShown(p.opens));
    ASSERT_TRUE(Click(p.close));
    EXPECT_FALSE(IsShown(p.opens));
    EXPECT_TRUE(IsShown("MainMenuPanel"));
  }
  // The house advertising opens the promoted games' store pages.
  ASSERT_TRUE(Click("PromoBanner"));
  ASSERT_TRUE(Click("PromoTile"));
  ASSERT_EQ(opened.size(), 2u);
  for (const auto& url : opened)
    EXPECT_EQ(url.rfind("https://play.google.com/store/apps/", 0), 0u) << url;
  // On the first run only Play (and the profile and settings) answer.
  engine::Prefs::DeleteKey("TutorialFinished");
  // Deleting the key does not alter a menu that is already up; the scene is opened again to start
  // as a first run.
  Open(1);
  ASSERT_TRUE(Click("SpinWheelButton"));
  EXPECT_FALSE(IsShown("SpinPanel"));
  EXPECT_TRUE(IsShown("FocusImg"));
}

}  // namespace
