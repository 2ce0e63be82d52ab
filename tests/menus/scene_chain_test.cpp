// The road through the menus, clicked as a player would, headless.
#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "scenes/build_table.hpp"
#include "support/clicks.hpp"

using namespace engine;
using testing_support::Click;
using testing_support::Harness;
using testing_support::IsShown;

namespace {

// Walks the real scene table by clicks, from the splash (0) over the main menu (1), the mode
// screen (2) and the hub (3) into a harvest level (5), and checks the scene index, the visible
// panels and the music at the stops. SetUp leaves each test at the splash, so stored progress is
// written first and time is run afterwards, for the menu to find it. Static flags in AppController
// carry the player's choice from one scene to the next and are reset around each test. A sound
// that is unknown, or has no source or manager, counts as not playing.
bool Playing(const std::string& name) {
  if (!AudioManager::instance) return false;
  for (auto& s : AudioManager::instance->sounds)
    if (s.name == name) return s.source && s.source->isPlaying();
  return false;
}

class SceneChain : public ::testing::Test {
 protected:
  // Store, link opener, ad networks and build table are all in place before scene 0 loads, so its
  // objects find them from their first frame.
  void SetUp() override {
    AppController::ResetForTests();
    Screen::SetSize(1280, 720);
    store_ = PrefStore::OpenMemory();
    Prefs::Use(store_.get());
    // The player has answered the first-run name box; its own tests open it.
    Prefs::SetInt("firstTime", 2);
    Application::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
    h_.engine().LoadSceneNow(0);
  }
  // The scene goes first, while its objects can still reach the ads and the store. Prefs lets go
  // of the store here because store_ itself is destroyed only with the fixture.
  void TearDown() override {
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    Application::SetUrlOpener(nullptr);
    Prefs::Use(nullptr);
    AppController::ResetForTests();
  }
  int Scene() const { return SceneManager::activeSceneIndex(); }

  // Declared before ads_, which is built on its engine, so the engine is destroyed after it.
  Harness h_;
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<PrefStore> store_;
  // Addresses in the order of the presses, so an index stands for one click.
  std::vector<std::string> opened_;
};

// The padlock on a menu button.
bool LockShown(const char* button) {
  GameObject* go = FindObject(button);
  Transform* lock = go ? go->transform().Find("Lock") : nullptr;
  return lock && lock->gameObject().activeInHierarchy();
}

// Takes the first text below the notice and gives an empty string when there is no notice, so a
// comparison fails instead of crashing.
std::string NoticeText() {
  GameObject* go = FindObject("MenuNotice");
  auto* t = go ? go->GetComponentInChildren<ui::Text>() : nullptr;
  return t ? t->text() : "";
}

}  // namespace

TEST_F(SceneChain, SplashThenMainMenuWithFirstRunFocusAndMusic) {
  // The two waits bracket the change: still the splash at 0.9 s, the main menu by 1.1 s. The 1.2 s
  // used by the other tests lies just past it.
  h_.Seconds(0.9);
  EXPECT_EQ(Scene(), 0);
  h_.Seconds(0.2);
  ASSERT_EQ(Scene(), 1);
  h_.Frame();
  EXPECT_TRUE(IsShown("MainMenuPanel"));
  EXPECT_FALSE(IsShown("CharacterSelectionPanel"));
  EXPECT_TRUE(IsShown("FocusImg"));
  EXPECT_TRUE(IsShown("TutorialHint"));
  EXPECT_TRUE(Playing("Gameplay"));

  // The features wait for a first finished level, and a press says so; nothing opens.
  const struct {
    const char* button;
    const char* panel;
    const char* says;
  } locked[] = {{"GarageButton", "CharacterSelectionPanel", "the garage"},
                {"DailyRewardButton", "DailyPanel", "the daily reward"},
                {"SpinWheelButton", "SpinPanel", "the spin wheel"}};
  for (const auto& l : locked) {
    SCOPED_TRACE(l.button);
    EXPECT_TRUE(LockShown(l.button));
    // The click itself has to succeed: a locked button still takes the press, and the lock only
    // changes what the press does.
    ASSERT_TRUE(Click(h_, l.button));
    EXPECT_FALSE(IsShown(l.panel));
    EXPECT_TRUE(IsShown("MainMenuPanel"));
    EXPECT_TRUE(IsShown("MenuNotice"));
    EXPECT_EQ(NoticeText(), std::string("Finish your first level to open ") + l.says);
  }
  h_.Seconds(2.6);
  EXPECT_FALSE(IsShown("MenuNotice")) << "the notice goes after a moment";

  // The links always answer: each press opens its page, says so and is logged.
  Log::ClearRecent();
  ASSERT_TRUE(Click(h_, "RateUsButton"));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(NoticeText(), "Opening the game's store page...");
  ASSERT_TRUE(Click(h_, "MoreGamesButton"));
  ASSERT_TRUE(Click(h_, "PromoTile"));
  ASSERT_TRUE(Click(h_, "PromoBanner"));
  ASSERT_EQ(opened_.size(), 4u);
  EXPECT_EQ(NoticeText(), "Opening the game's store page...");
  // Each matching line adds 1, the others 0. The log was cleared just before the links, so the
  // earlier presses do not count and four links give 4.
  int logged = 0;
  for (const auto& line : Log::Recent())
    logged += line.find(" pressed: opening ") != std::string::npos;
  EXPECT_EQ(logged, 4);

  // A link the opener refuses says that instead.
  Application::SetUrlOpener([](const std::string&) { return false; });
  // The new opener records nothing and returns false, so the notice is the one sign of this press.
  ASSERT_TRUE(Click(h_, "RateUsButton"));
  EXPECT_EQ(NoticeText(), "The page could not be opened");
}

TEST_F(SceneChain, AFinishedLevelOpensTheFeaturesAndTheSubtitleFollowsProgress) {
  // Written while the splash is still up, so the main menu reads this progress when it opens.
  Prefs::SetInt("TutorialFinished", 1);
  Prefs::SetInt("Level", 3);
  Prefs::SetInt("uLevels0", 2);
  Prefs::SetInt("uLevels2", 1);
  h_.Seconds(1.2);
  ASSERT_EQ(Scene(), 1);
  h_.Frame();
  EXPECT_FALSE(IsShown("TutorialHint"));
  EXPECT_FALSE(LockShown("GarageButton"));
  // A stored Level of 3 is shown as field 4, one higher. The wins are summed over the modes: 2
  // from uLevels0 and 1 from uLevels2 make 3.
  EXPECT_EQ(FindObject("ProgressLine")->GetComponentInChildren<ui::Text>()->text(),
            "Next harvest field: 4 \u00b7 Farm levels won: 3");
  ASSERT_TRUE(Click(h_, "SpinWheelButton"));
  EXPECT_TRUE(IsShown("SpinPanel"));
  EXPECT_FALSE(IsShown("MenuNotice"));
}

TEST_F(SceneChain, FinishedTutorialHidesTheHintsAndLinksOpen) {
  Prefs::SetInt("TutorialFinished", 1);
  h_.Seconds(1.2);
  ASSERT_EQ(Scene(), 1);
  EXPECT_FALSE(IsShown("FocusImg"));
  ASSERT_TRUE(Click(h_, "RateUsButton"));
  ASSERT_TRUE(Click(h_, "MoreGamesButton"));
  ASSERT_EQ(opened_.size(), 2u);
  // The two buttons have to lead to different pages, whatever the addresses are.
  EXPECT_NE(opened_[0], opened_[1]);
}

TEST_F(SceneChain, PlayModeScreenBackNextAndTheHarvestButton) {
  h_.Seconds(1.2);
  ASSERT_TRUE(Click(h_, "PlayButton"));
  h_.Frame();
  ASSERT_EQ(Scene(), 2);
  // The sound names run crosswise: "Gameplay" is the main menu's music and "MainMenu" the mode
  // screen's.
  EXPECT_FALSE(Playing("Gameplay"));
  EXPECT_TRUE(Playing("MainMenu"));

  ASSERT_TRUE(Click(h_, "BackButton"));
  h_.Frame();
  ASSERT_EQ(Scene(), 1);
  EXPECT_FALSE(Playing("MainMenu"));
  EXPECT_TRUE(IsShown("MainMenuPanel"));

  ASSERT_TRUE(Click(h_, "PlayButton"));
  h_.Frame();
  EXPECT_FALSE(IsShown("NextButton")) << "next waits for a level";
  // Choosing a level is what brings up the next button, which was hidden a moment ago.
  ASSERT_TRUE(Click(h_, "Mode0Level0"));
  ASSERT_TRUE(Click(h_, "NextButton"));
  h_.Frame();
  ASSERT_EQ(Scene(), 1);
  // This flag makes scene 1 open on the character panel instead of the main panel, which is how
  // the same scene serves both roads.
  EXPECT_TRUE(AppController::IsFromModeSelection);
  EXPECT_FALSE(IsShown("MainMenuPanel"));
  EXPECT_TRUE(IsShown("CharacterSelectionPanel"));
  EXPECT_TRUE(Playing("MainMenu")) << "next does not stop the mode screen's music";

  // The garage's back button of this road goes through the hub to the mode screen.
  EXPECT_FALSE(IsShown("BackBtn1"));
  ASSERT_TRUE(Click(h_, "BackBtn2"));
  // The hub takes some time before it moves on, so the test polls, for at most 120 frames, instead
  // of counting on an exact one.
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 2; }, 120));
  h_.Frame();
  ASSERT_TRUE(Click(h_, "HarvestButton"));
  h_.Frame();
  ASSERT_EQ(Scene(), 3);
  // A flag left set would still be there on the next visit to the hub and could send the player
  // the wrong way.
  EXPECT_FALSE(AppController::IsGlanvoyBtn) << "the hub took its flag";
}

TEST_F(SceneChain, FromLaunchIntoAHarvestLevelAndHomeAgain) {
  h_.Seconds(1.2);
  ASSERT_TRUE(Click(h_, "PlayButton"));
  h_.Frame();
  ASSERT_TRUE(Click(h_, "HarvestButton"));
  // Two waits in a row prove the road: first the hub with its loading panel up, then the level
  // itself.
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 3 && IsShown("LoadingPanel"); }, 30));
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 5; }, 120));
  // Past the loading splash, the field is playable and the pause button answers.
  h_.Seconds(2.0);
  ASSERT_TRUE(IsShown("SwipeSurface"));
  ASSERT_TRUE(Click(h_, "PauseButton"));
  EXPECT_TRUE(IsShown("PausePanel"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click(h_, "HomeButton"));
  h_.Frame();
  EXPECT_EQ(Scene(), 1);
  // Pausing set the global time scale to 0, so the way home has to set it back or the menu would
  // stand still.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(IsShown("MainMenuPanel"));
}

TEST_F(SceneChain, HubWithoutAFlagStays) {
  // Goes straight to the hub after SetUp has cleared the flags, so there is no destination to
  // follow; one second is allowed to pass to show that nothing starts late.
  h_.engine().LoadSceneNow(3);
  h_.Seconds(1.0);
  EXPECT_EQ(Scene(), 3);
  EXPECT_FALSE(IsShown("LoadingPanel"));
}
