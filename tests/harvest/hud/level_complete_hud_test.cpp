// The level-complete HUD: the count-up, the close that banks the cash and advances "Level",
// the rewarded videos, the vehicle on offer and cash that stops at the 32-bit limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "hud_fixture.hpp"
#include "platform/prefs/prefs.hpp"

namespace harvest_hud_test {
namespace {

using Game::UI::Hud::LevelCompleteHudMediator;
using Game::UI::Hud::LevelCompleteHudView;
using Game::UI::Hud::NotEnoughCashHudMediator;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A test sets cash and keys first, then calls Open, then CountToEnd, and only then reads final
// values or clicks. The fixture empties the prefs before each test, so no progress or purchase
// carries over.
class LevelCompleteHudTest : public HudFixture {
 protected:
  LevelCompleteHudView& view() { return *layout.levelComplete; }
  // The screen after a win: the level-complete state has banked the level's cash and moved the
  // "Level" key on before it shows (the whole road is in the harvest scene test).
  LevelCompleteHudMediator& Open() {
    // WonCash and the balance both take their amount from CashLvl, so the zeroing has to come
    // after them; done earlier, both would receive 0.
    gameManager->WonCash = model().CashLvl;
    model().AddCash(model().CashLvl);
    model().CashLvl = 0;
    engine::Prefs::SetInt("Level", engine::Prefs::GetInt("Level", 0) + 1);
    auto& mediator = hudManager.ShowAdditional<LevelCompleteHudMediator>();
    return mediator;
  }
  // 1.6 simulated seconds carry a count-up that starts from zero past its end, while 0.5 seconds
  // leave it part way.
  void CountToEnd() { h.Seconds(1.6); }
  std::string Text(engine::ui::Text* text) { return text != nullptr ? text->text() : "<none>"; }
};

// Level is set to 9 while the key holds 3, so the 4 seen at the end can only come from the key
// that Open moved on. Cash goes from 50 to 170 inside Open; the close must leave it there and not
// add the 120 again.
TEST_F(LevelCompleteHudTest, CountsUpThenCloseBanksTheCashAndStartsTheNextLevel) {
  model().Cash = 50;
  model().CashLvl = 120;
  model().CashLvlLost = 30;
  model().Level = 9;
  engine::Prefs::SetInt("Level", 3);
  LevelCompleteHudMediator& mediator = Open();
  // Vehicle 0 is owned by default, so the first one still for sale, index 1, is offered.
  ASSERT_EQ(mediator.OfferedPlayer(), &config->Players[1]);
  // The gain varies, so later checks derive their numbers from the target itself; from an empty
  // progress it lands on 3, 4 or 5.
  const int32_t target = mediator.PlayerProgressTarget();
  EXPECT_TRUE(target >= 3 && target <= 5) << target;

  // Counting: no close or buy button yet, counters part way.
  h.Seconds(0.5);
  EXPECT_FALSE(Shown(view().CloseButton()));
  EXPECT_FALSE(Shown(view().BuyPlayerButton()));
  EXPECT_FALSE(Shown(view().SelectedText()));
  const int32_t partial = std::stoi(view().CashLvlText()->text());
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, 120);
  EXPECT_FALSE(engine::Prefs::HasKey("HarvestTutorial"));

  CountToEnd();
  EXPECT_EQ(view().CashLvlText()->text(), "120");
  EXPECT_EQ(view().CashLvlLostText()->text(), "30");
  EXPECT_EQ(view().PlayerProgressText()->text(), std::to_string(target) + "%");
  EXPECT_FLOAT_EQ(view().PlayerIconFillImage()->fillAmount(), static_cast<float>(target) / 100);
  EXPECT_TRUE(Shown(view().CloseButton()));
  EXPECT_TRUE(Shown(view().HomeButton()));
  // No video is ready: no video buttons, panels in the middle.
  EXPECT_FALSE(Shown(view().AdsCashLvlButton()));
  EXPECT_FLOAT_EQ(view().CashLvlPopup()->anchorMin().x, 0.5f);
  // The vehicle priced 2500 for the target's share less.
  EXPECT_TRUE(Shown(view().BuyPlayerButton()));
  // One percent of 2500 is 25, so a target of 4 gives 2500 - 100 = 2400.
  EXPECT_EQ(view().BuyPlayerButtonText()->text(),
            "Buy Now\n<sprite=\"CashIcon\" index=0>" + std::to_string(2500 - 25 * target));
  EXPECT_EQ(model().Level, 4);  // taken from the key
  EXPECT_EQ(engine::Prefs::GetInt("HarvestTutorial"), 1);

  Click(view().CloseButton());
  EXPECT_EQ(model().Cash, 170);
  EXPECT_EQ(model().CashLvl, 0);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 4);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerProgress1"), target);
  // The saved JSON is compared as exact text, so a new, renamed or reordered model field breaks
  // this line. The lost 30 stays in the model because no video recovered it.
  EXPECT_EQ(engine::Prefs::GetString("model"),
            R"({"SelectedPlayer":0,"Cash":170,"CashLvl":0,"CashLvlLost":30,"Level":4})");
  ASSERT_FALSE(states.switched.empty());
  EXPECT_EQ(states.switched.back(), StateName<Game::States::GameLoadLevelState>());
  EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 5);
}

TEST_F(LevelCompleteHudTest, NothingEarnedHidesBothCashPanels) {
  Open();
  CountToEnd();
  EXPECT_FALSE(Shown(view().CashLvlHolder()));
  EXPECT_FALSE(Shown(view().CashLvlLostHolder()));
}

// With nothing left to offer the mediator returns a null vehicle, and the close must cope with
// that: no progress key may appear for index 0, 1 or 2.
TEST_F(LevelCompleteHudTest, OwningEveryVehicleHidesTheOfferAndStoresNoProgress) {
  for (int i = 0; i < 3; ++i) model().SavePlayerBeenBought(i, "InGame");
  LevelCompleteHudMediator& mediator = Open();
  EXPECT_EQ(mediator.OfferedPlayer(), nullptr);
  CountToEnd();
  EXPECT_FALSE(Shown(view().PlayerHolder()));
  EXPECT_FALSE(Shown(view().BuyPlayerButton()));
  EXPECT_FALSE(Shown(view().AdsGetPlayerButton()));
  Click(view().CloseButton());
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerProgress" + std::to_string(i)));
}

struct VideoCase {
  const char* name;
  std::vector<std::string> rewards;  // watched in order; "" = a video closed early
  int32_t banked;
};

class LevelCompleteVideoTest : public LevelCompleteHudTest,
                               public ::testing::WithParamInterface<VideoCase> {};

TEST_P(LevelCompleteVideoTest, VideosChangeWhatTheCloseBanks) {
  model().CashLvl = 100;
  model().CashLvlLost = 40;
  Open();
  CountToEnd();
  for (const std::string& reward : GetParam().rewards) {
    LoadVideo();
    // An empty reward falls to the doubling button as well, so the video closed early is one that
    // was asked to double.
    engine::ui::Button* button =
        reward == "adsCashLvlLost" ? view().AdsCashLvlLostButton() : view().AdsCashLvlButton();
    EXPECT_FLOAT_EQ((reward == "adsCashLvlLost" ? view().CashLvlLostPopup() : view().CashLvlPopup())
                        ->anchorMin()
                        .x,
                    0.3f);
    Click(button);
    // Close returns at once when no video is showing, so the click gets a frame to bring it up
    // first.
    h.Frame();
    network->Close(!reward.empty());
    h.Frame();
  }
  EXPECT_EQ(view().CashLvlText()->text(), std::to_string(GetParam().banked));
  // Doubling happens once per HUD, however many videos load afterwards.
  LoadVideo();
  const bool doubled = std::find(GetParam().rewards.begin(), GetParam().rewards.end(),
                                 "adsCashLvl") != GetParam().rewards.end();
  // After an early close the doubling was never paid, so its button has to come back; the case
  // that only recovers keeps it too.
  EXPECT_EQ(Shown(view().AdsCashLvlButton()), !doubled);
  Click(view().CloseButton());
  EXPECT_EQ(model().Cash, GetParam().banked);
}

// The level brings 100 with 40 lost. Order matters because doubling acts on the counter as it
// stands: recovering first gives (100 + 40) * 2 = 280, doubling first gives 100 * 2 + 40 = 240.
INSTANTIATE_TEST_SUITE_P(
    Videos, LevelCompleteVideoTest,
    ::testing::Values(VideoCase{"Double", {"adsCashLvl"}, 200},
                      VideoCase{"Recover", {"adsCashLvlLost"}, 140},
                      VideoCase{"RecoverThenDouble", {"adsCashLvlLost", "adsCashLvl"}, 280},
                      VideoCase{"DoubleThenRecover", {"adsCashLvl", "adsCashLvlLost"}, 240},
                      VideoCase{"ClosedEarly", {""}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelCompleteHudTest, RecoveredCashHidesTheLostPanel) {
  model().CashLvl = 100;
  model().CashLvlLost = 40;
  Open();
  CountToEnd();
  LoadVideo();
  Click(view().AdsCashLvlLostButton());
  WatchVideo();
  EXPECT_FALSE(Shown(view().CashLvlLostHolder()));
  EXPECT_EQ(view().CashLvlLostText()->text(), "0");
}

TEST_F(LevelCompleteHudTest, FullProgressOffersTheVehicleForAVideoOnly) {
  // The smallest gain of 3 already lifts 97 to 100, so the progress is full whatever the gain
  // turns out to be.
  engine::Prefs::SetInt("PlayerProgress1", 97);
  model().CashLvl = 10;
  Open();
  CountToEnd();
  EXPECT_FALSE(Shown(view().PlayerProgressText()));
  EXPECT_FLOAT_EQ(view().PlayerIconFillImage()->fillAmount(), 1.0f);
  EXPECT_FALSE(Shown(view().BuyPlayerButton()));
  EXPECT_FALSE(Shown(view().AdsGetPlayerButton()));
  LoadVideo();
  ASSERT_TRUE(Shown(view().AdsGetPlayerButton()));
  Click(view().AdsGetPlayerButton());
  WatchVideo();
  EXPECT_EQ(engine::Prefs::GetInt("1PlayerBeenBought"), 1);
  EXPECT_FALSE(Shown(view().AdsGetPlayerButton()));
  Click(view().SelectPlayerButton());
  EXPECT_FALSE(Shown(view().SelectPlayerButton()));
  EXPECT_TRUE(Shown(view().SelectedText()));
  EXPECT_EQ(model().SelectedPlayer, 1);
  Click(view().CloseButton());
  EXPECT_EQ(engine::Prefs::GetInt("PlayerProgress1"), 0);
}

// A video closed before its end pays nothing and takes nothing away: each offer (the pick-up
// cash, the doubling, the vehicle) comes back with the next video.
TEST_F(LevelCompleteHudTest, AVideoClosedEarlyKeepsItsOffer) {
  using Pick = engine::ui::Button* (LevelCompleteHudView::*)() const;
  // Member pointers rather than buttons, so each check asks the view afresh and one loop can serve
  // the three offers.
  const struct {
    const char* what;
    Pick button;
  } offers[] = {{"pick up", &LevelCompleteHudView::AdsCashLvlLostButton},
                {"double", &LevelCompleteHudView::AdsCashLvlButton},
                {"vehicle", &LevelCompleteHudView::AdsGetPlayerButton}};
  engine::Prefs::SetInt("PlayerProgress1", 97);
  model().CashLvl = 100;
  model().CashLvlLost = 40;
  Open();
  CountToEnd();
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer.what);
    LoadVideo();
    ASSERT_TRUE(Shown((view().*offer.button)()));
    Click((view().*offer.button)());
    h.Frame();
    // Close(false) reports the closing without a reward before it. The video loaded next is still
    // unwatched when the following round begins.
    network->Close(false);
    h.Frame();
    LoadVideo();
    for (const auto& o : offers) EXPECT_TRUE(Shown((view().*o.button)())) << o.what;
  }
  EXPECT_EQ(view().CashLvlText()->text(), "100");
  EXPECT_EQ(engine::Prefs::GetInt("1PlayerBeenBought"), 0);
}

// 99 plus a gain of at least 3 fills the progress. Closing without the video resets it to 0 and
// grants nothing, so the player starts again from empty.
TEST_F(LevelCompleteHudTest, FullProgressWithoutTheVideoIsLostOnClose) {
  engine::Prefs::SetInt("PlayerProgress1", 99);
  Open();
  CountToEnd();
  Click(view().CloseButton());
  EXPECT_EQ(engine::Prefs::GetInt("PlayerProgress1"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("1PlayerBeenBought"), 0);
}

TEST_F(LevelCompleteHudTest, BuyingNowNeedsTheDiscountedPrice) {
  engine::Prefs::SetInt("PlayerProgress1", 36);
  LevelCompleteHudMediator& mediator = Open();
  CountToEnd();
  // 36 plus 3 to 5 gives 39 to 41, so the price is computed from the actual target: at 40 it is
  // 2500 - 1000 = 1500.
  const int32_t price = 2500 - 25 * mediator.PlayerProgressTarget();
  // One unit short must be refused with nothing taken; the balance is set after Open because the
  // price is not known earlier.
  model().Cash = price - 1;
  Click(view().BuyPlayerButton());
  EXPECT_TRUE(Shown(layout.notEnoughCash));
  EXPECT_EQ(model().Cash, price - 1);
  EXPECT_EQ(engine::Prefs::GetInt("1PlayerBeenBought"), 0);
  Click(layout.notEnoughCash->CloseButton());
  EXPECT_FALSE(Shown(layout.notEnoughCash));

  model().Cash = price + 5;
  Click(view().BuyPlayerButton());
  EXPECT_EQ(model().Cash, 5);
  EXPECT_EQ(engine::Prefs::GetInt("1PlayerBeenBought"), 1);
  EXPECT_FALSE(Shown(view().BuyPlayerButton()));
  EXPECT_TRUE(Shown(view().SelectPlayerButton()));
  EXPECT_FALSE(Shown(view().PlayerProgressText()));
}

struct SaturationCase {
  const char* name;
  int32_t cash;
  int32_t cashLvl;
  bool doubled;
  int32_t counter;  // the level cash counter after the count
  int32_t banked;
};

class CashSaturationTest : public LevelCompleteHudTest,
                           public ::testing::WithParamInterface<SaturationCase> {};

// Cash sums stop at the 32-bit maximum instead of wrapping round to a negative balance.
TEST_P(CashSaturationTest, CashStopsAtTheLimit) {
  const SaturationCase& c = GetParam();
  model().Cash = c.cash;
  model().CashLvl = c.cashLvl;
  Open();
  CountToEnd();
  if (c.doubled) {
    LoadVideo();
    Click(view().AdsCashLvlButton());
    WatchVideo();
  }
  EXPECT_EQ(view().CashLvlText()->text(), std::to_string(c.counter));
  Click(view().CloseButton());
  EXPECT_EQ(model().Cash, c.banked);
}

// The first case overshoots the limit by 50 while banking, though its counter still reads 100. The
// second adds kMax to 0 and fits exactly, so it tests the counting itself. The third has
// 1500000007 after Open, within range, but doubling 1500000000 gives 3000000000, above 2147483647,
// so the counter stops at the limit and so does the balance.
INSTANTIATE_TEST_SUITE_P(
    Limits, CashSaturationTest,
    ::testing::Values(SaturationCase{"BankingNearTheLimit", kMax - 50, 100, false, 100, kMax},
                      SaturationCase{"CountingTheLargestAmount", 0, kMax, false, kMax, kMax},
                      SaturationCase{"DoublingPastTheLimit", 7, 1500000000, true, kMax, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace harvest_hud_test
