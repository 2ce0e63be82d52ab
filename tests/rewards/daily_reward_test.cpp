// The seven-day calendar, the reward box's count-up and the daily gift with its payout.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/date_time.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui.hpp"
#include "rewards/daily_reward_handler.hpp"
#include "rewards/daily_reward_manager.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/reward_box.hpp"
#include "rewards_fixture.hpp"

using namespace engine;

namespace {

// Drives the calendar, the reward box and the daily gift by moving the game clock and running
// frames, then reads the results from the prefs, the wallet and which objects are active. Each
// fixture builds its own scene and keeps raw pointers into it, so a rebuild replaces them. Prefs
// outlive a rebuild within a test, which lets one test follow a stored day or total through
// several scenes. Where the hour matters, the clock is set before the scene is built.
const DateTime kStart = *DateTime::FromParts(2026, 3, 5, 14, 7, 9);

// ---------------------------------------------------------------- the calendar

class Calendar : public rewards_test::RewardsTest {
 protected:
  // Days are counted from 0 in code and from 1 on screen: tile 2 reads "DAY 3" and gives (2 + 1) *
  // 100 = 300. The frames run at the end give the components time to set the marks and buttons
  // that the tests read.
  void BuildCalendar() {
    Build([&](Scene& s) {
      GameObject& panel = s.Create("Calendar");
      cal_ = &panel.AddComponent<DailyRewardManager>();
      for (int d = 0; d < 7; ++d) {
        GameObject& t = ui::CreateWidget("Day" + std::to_string(d), &panel.transform());
        t.AddComponent<ui::Image>();
        t.AddComponent<ui::Outline>();
        auto& tile = t.AddComponent<DailyReward>();
        tile.id = d;
        tile.rewardCount = (d + 1) * 100;
        tile.dayText = &ui::CreateWidget("DayText", &t.transform()).AddComponent<ui::Text>();
        tile.rewardText = &ui::CreateWidget("Reward", &t.transform()).AddComponent<ui::Text>();
        tile.xlock = &s.Create("Lock", &t.transform());
        tile.hint = &s.Create("Hint", &t.transform());
        tile.tickmark = &s.Create("Tick", &t.transform());
        // Tiles go in by rising id, so the index used by tile() is also the day.
        cal_->_dailyRewards.emplace_back(&tile);
      }
      cal_->TimeRemainingText = &ui::CreateWidget("Time", nullptr).AddComponent<ui::Text>();
      cal_->reaminigTime = &s.Create("Remaining");
      cal_->ClaimBtn = &s.Create("Claim");
      GameObject& boxGo = s.Create("Box");
      box_ = &boxGo.AddComponent<RewardBox>();
      box_->cardsFoundText =
          &ui::CreateWidget("Count", &boxGo.transform()).AddComponent<ui::Text>();
      box_->OkBtn = &s.Create("Ok", &boxGo.transform());
      // The box starts hidden, so finding it active later proves that the claim opened it.
      boxGo.SetActive(false);
      cal_->_Rewardbox = box_;
    });
    h_.Frames(3);
  }
  // The index is not checked: d must lie between 0 and 6.
  DailyReward& tile(int d) { return *cal_->_dailyRewards[static_cast<size_t>(d)]; }
  // "claimed", "offer" or "locked", as the tile's marks show it.
  std::string State(int d) {
    DailyReward& t = tile(d);
    if (t.tickmark->activeSelf() && !t.xlock->activeSelf() && !t.hint->activeSelf())
      return "claimed";
    if (t.hint->activeSelf() && !t.xlock->activeSelf() && !t.tickmark->activeSelf()) return "offer";
    if (t.xlock->activeSelf() && !t.hint->activeSelf() && !t.tickmark->activeSelf())
      return "locked";
    // A fourth answer, "today", is hint and tick together: the day was just claimed and the next
    // is not due. Any other combination of marks gives "mixed", which matches no expected state
    // and so fails the comparison.
    if (t.hint->activeSelf() && t.tickmark->activeSelf() && !t.xlock->activeSelf()) return "today";
    return "mixed";
  }
  // availableReward is read before the claim, while it still names the day on offer. A failed
  // ASSERT here leaves only this helper; the calling test runs on.
  void Claim(int expectedDay) {
    ASSERT_TRUE(cal_->ClaimBtn->activeSelf());
    EXPECT_EQ(cal_->availableReward, expectedDay);
    cal_->Claim();
    h_.Frames(2);
  }

  DailyRewardManager* cal_ = nullptr;
  RewardBox* box_ = nullptr;
};

TEST_F(Calendar, FreshInstallClaimAndCountdown) {
  h_.SetNow(kStart);
  BuildCalendar();
  // The default 9 is a value the calendar would not store, so reading -1 proves that start-up
  // wrote the key. -1 stands for no day claimed.
  EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), -1);
  EXPECT_EQ(tile(2).dayText->text(), "DAY 3");
  EXPECT_EQ(tile(2).rewardText->text(), "+300");
  EXPECT_TRUE(cal_->ClaimBtn->activeSelf());
  EXPECT_FALSE(cal_->reaminigTime->activeSelf());
  EXPECT_EQ(State(0), "offer");
  EXPECT_EQ(State(1), "locked");

  // The balance is read first and compared by difference, so the test does not depend on what the
  // wallet starts with.
  const int coins = wallet().GetCoins();
  Claim(0);
  EXPECT_TRUE(box_->gameObject().activeSelf());
  EXPECT_EQ(box_->mRewardType, RewardBox::RewardType::coins);
  EXPECT_EQ(box_->Cashtogive, 100);
  EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), 0);
  EXPECT_EQ(Prefs::GetString(DailyRewardManager::kLastRewardTimeKey), "2026/03/05 14:07:09");
  EXPECT_EQ(wallet().GetCoins(), coins + 100) << "the day's coins can be spent";
  EXPECT_FALSE(cal_->ClaimBtn->activeSelf());
  EXPECT_TRUE(cal_->reaminigTime->activeSelf());
  // Only the first ten characters are compared, hours and minutes, because the frames run since
  // the claim use up part of the last minute.
  EXPECT_EQ(cal_->TimeRemainingText->text().substr(0, 10), "23 H 59 m ");
  // The mark stays on the day just claimed until the next one is due.
  EXPECT_EQ(State(0), "today");
  EXPECT_EQ(State(1), "locked");

  // A second claim before the day is up gives nothing.
  cal_->Claim();
  EXPECT_EQ(wallet().GetCoins(), coins + 100);
  EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), 0);

  // The box counts the coins into its own total as well.
  ASSERT_TRUE(h_.FramesUntil([&] { return box_->OkBtn->activeSelf(); }, 600));
  EXPECT_EQ(Prefs::GetInt(RewardBox::kCoinsKey, -1), 100);
  EXPECT_EQ(box_->cardsFoundText->text(), "100");
  box_->OK();
  EXPECT_TRUE(box_->Rewarded);
  EXPECT_FALSE(box_->gameObject().activeSelf());
}

TEST_F(Calendar, StreakRunsWrapsAndBreaks) {
  h_.SetNow(kStart);
  BuildCalendar();
  DateTime t = kStart;
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    Claim(d);
    // 25 hours is past the one-day wait but soon enough to keep the streak, so every pass offers
    // the next day.
    t = t + TimeSpan::FromHours(25);
    h_.SetNow(t);
    h_.Frames(3);
  }
  // Day 7 was claimed; 30 hours later the week starts again at day 1.
  h_.SetNow(t - TimeSpan::FromHours(25) + TimeSpan::FromHours(30));
  h_.Frames(3);
  EXPECT_TRUE(cal_->ClaimBtn->activeSelf());
  EXPECT_EQ(cal_->availableReward, 0);
  // Wrapping round only changes the day on offer. The stored day stays 6 until the next claim,
  // unlike a broken streak, which stores -1.
  EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), 6);

  // Claim day 1 and 2, then stay away 50 hours: back to day 1 with the streak cleared.
  Claim(0);
  // From here the steps are measured from the running clock, since t no longer matches it.
  h_.SetNow(Time::Now() + TimeSpan::FromHours(24.5));
  h_.Frames(3);
  Claim(1);
  h_.SetNow(Time::Now() + TimeSpan::FromHours(50));
  h_.Frames(3);
  EXPECT_EQ(cal_->availableReward, 0);
  EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), -1);
  EXPECT_EQ(State(0), "offer");
  EXPECT_EQ(State(3), "locked");
}

TEST_F(Calendar, RemainingTextAndADamagedTime) {
  // Fractions of a second are dropped, not rounded: 18543.7 s gives 03 s, and 86399.5 s stays at
  // 23 H 59 m 59 s instead of turning into 24 hours. The text ends in a space, which the gift's
  // text does not.
  EXPECT_EQ(DailyRewardManager::RemainingText(5 * 3600 + 9 * 60 + 3.7), "05 H 09 m 03 s ");
  EXPECT_EQ(DailyRewardManager::RemainingText(86399.5), "23 H 59 m 59 s ");
  // With no readable time the stored day 3 counts for nothing: the claim is open at once, and for
  // day index 0 rather than 4.
  Prefs::SetString(DailyRewardManager::kLastRewardTimeKey, "yesterday-ish");
  Prefs::SetInt(DailyRewardManager::kLastRewardKey, 3);
  BuildCalendar();
  EXPECT_TRUE(cal_->ClaimBtn->activeSelf());
  EXPECT_EQ(cal_->availableReward, 0);
}

// A claimed day outside the week (an edited store; INT32_MAX would overflow the next day)
// starts the week again, a day after the claim as before.
TEST_F(Calendar, AStoredDayOutsideTheWeekStartsItAgain) {
  // 7 is the first value above the week and -2 the first below the valid -1; the two limits of the
  // type stand for the extremes.
  for (int32_t stored : {std::numeric_limits<int32_t>::max(), 7, -2,
                         std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(stored);
    h_.SetNow(kStart + TimeSpan::FromHours(25));
    // Both keys must be stored before the scene is built, because the calendar reads and repairs
    // them as it starts.
    Prefs::SetString(DailyRewardManager::kLastRewardTimeKey, kStart.ToString());
    Prefs::SetInt(DailyRewardManager::kLastRewardKey, stored);
    BuildCalendar();
    EXPECT_TRUE(cal_->ClaimBtn->activeSelf());
    EXPECT_EQ(cal_->availableReward, 0);
    EXPECT_EQ(Prefs::GetInt(DailyRewardManager::kLastRewardKey, 9), -1) << "repaired";
  }
}

// ---------------------------------------------------------------- the reward box

class Box : public rewards_test::RewardsTest {
 protected:
  // The numbers the counter shows, in order, for one opening of the box.
  std::vector<std::string> CountUp(RewardBox::RewardType type, int32_t amount) {
    RewardBox* box = nullptr;
    Build([&](Scene& s) {
      GameObject& go = s.Create("Box");
      box = &go.AddComponent<RewardBox>();
      box->cardsFoundText = &ui::CreateWidget("Count", &go.transform()).AddComponent<ui::Text>();
      box->TotalCashText = &ui::CreateWidget("Total", &go.transform()).AddComponent<ui::Text>();
      box->OkBtn = &s.Create("Ok", &go.transform());
      box->CoinsCard = &s.Create("Coins", &go.transform());
      box->XpCard = &s.Create("Xp", &go.transform());
      // The cards start in the coin layout, so the experience test can tell that the box itself
      // swapped them.
      box->XpCard->SetActive(false);
      go.SetActive(false);
    });
    box->mRewardType = type;
    box->Cashtogive = amount;
    // Activating the box starts the count, so type and amount have to be set before this.
    box->gameObject().SetActive(true);
    std::vector<std::string> shown;
    // The cap of 2000 frames makes a box that never shows its button fail the check below instead
    // of hanging the run.
    for (int i = 0; i < 2000 && !box->OkBtn->activeSelf(); ++i) {
      h_.Frame();
      const std::string& t = box->cardsFoundText->text();
      // A number can stay on screen for several frames, so repeats in a row are stored once and an
      // empty text is skipped.
      if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
    }
    EXPECT_TRUE(box->OkBtn->activeSelf());
    box_ = box;
    return shown;
  }
  RewardBox* box_ = nullptr;
};

// The step depends on what is still left to count, and each limit belongs to the smaller step:
// 5001 left moves by 1000, 5000 left by 500. Even 0 left gives 1, so the step is never zero.
TEST(RewardBoxStep, Table) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {6000, 1000}, {5001, 1000}, {5000, 500}, {2001, 500}, {2000, 100},
      {1001, 100},  {1000, 50},   {501, 50},   {500, 20},   {101, 20},
      {100, 10},    {11, 10},     {10, 1},     {1, 1},      {0, 1}};
  for (const auto& [left, step] : cases) EXPECT_EQ(RewardBox::CountStep(left), step) << left;
}

TEST_F(Box, CoinCountUps) {
  Prefs::SetInt(RewardBox::kCoinsKey, 40);
  EXPECT_EQ(CountUp(RewardBox::RewardType::coins, 0), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Prefs::GetInt(RewardBox::kCoinsKey, -1), 40);
  // With 12 left the step is 10; the last 2 go one at a time. The total rises from 40 to 52.
  EXPECT_EQ(CountUp(RewardBox::RewardType::coins, 12),
            (std::vector<std::string>{"0", "10", "11", "12"}));
  EXPECT_EQ(Prefs::GetInt(RewardBox::kCoinsKey, -1), 52);
  EXPECT_EQ(box_->TotalCashText->text(), "52");

  const auto big = CountUp(RewardBox::RewardType::coins, 7500);
  // 7500 moves by 1000 until 4500 is left at "3000", then by 500 until 2000 is left at "5500",
  // then by 100, which gives "5600".
  const std::vector<std::string> head = {"0",    "1000", "2000", "3000", "3500",
                                         "4000", "4500", "5000", "5500", "5600"};
  // This has to stop the test when the list is short, or begin() + 10 below would run past its
  // end.
  ASSERT_GT(big.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(big.begin(), big.begin() + 10), head);
  EXPECT_EQ(big.back(), "7500");
  EXPECT_EQ(Prefs::GetInt(RewardBox::kCoinsKey, -1), 7552);
}

TEST_F(Box, ExperienceCountUpShowsTheXpCard) {
  Prefs::SetInt(RewardBox::kXpKey, 5);
  EXPECT_EQ(CountUp(RewardBox::RewardType::xp, 3), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(Prefs::GetInt(RewardBox::kXpKey, -1), 8);
  EXPECT_TRUE(box_->XpCard->activeSelf());
  EXPECT_FALSE(box_->CoinsCard->activeSelf());
}

// ---------------------------------------------------------------- the daily gift

class Gift : public rewards_test::RewardsTest {
 protected:
  void BuildGift() {
    Build([&](Scene& s) {
      GameObject& go = s.Create("Gift");
      gift_ = &go.AddComponent<DailyRewards>();
      for (int d = 0; d < 7; ++d) {
        Tovo_Reward r;
        r._name = "Day" + std::to_string(d);
        r._rewards = {{"Coins", 100 * (d + 1), true}};
        gift_->rewards.push_back(r);
      }
      // Days 1 and 2 are changed so that the first three days cover three ways to pay: wallet
      // coins, wallet gems, and a plain pref under the reward's own name.
      gift_->rewards[1]._rewards = {{"Crystals", 3, true}};
      gift_->rewards[2]._rewards = {{"Medals", 4, true}};
      go.AddComponent<DailyRewardsInterface>();
      GameObject& h = s.Create("Handler");
      handler_ = &h.AddComponent<DailyRewardHandler>();
      handler_->_timeText = &ui::CreateWidget("Time", nullptr).AddComponent<ui::Text>();
      handler_->_available = &s.Create("Available");
    });
    h_.Frames(2);
  }
  DailyRewards* gift_ = nullptr;
  DailyRewardHandler* handler_ = nullptr;
};

TEST_F(Gift, DaysPayThroughTheWalletInTurn) {
  h_.SetNow(kStart);
  BuildGift();
  EXPECT_TRUE(handler_->_available->activeSelf());
  EXPECT_EQ(gift_->GetAvailableDay(), 0);
  const int coins = wallet().GetCoins();
  const int gems = wallet().GetGems();
  ASSERT_TRUE(gift_->ClaimPrize());
  EXPECT_EQ(wallet().GetCoins(), coins + 100);
  EXPECT_FALSE(gift_->ClaimPrize()) << "once per cycle";
  h_.Frames(2);
  EXPECT_FALSE(handler_->_available->activeSelf());
  EXPECT_EQ(handler_->_timeText->text(), "23 H 59 m 59 s");

  h_.SetNow(kStart + TimeSpan::FromHours(24));
  h_.Frames(2);
  EXPECT_TRUE(handler_->_available->activeSelf());
  EXPECT_EQ(handler_->_timeText->text(), "23 H 59 m 59 s") << "the text keeps its last value";
  EXPECT_EQ(gift_->GetAvailableDay(), 1);
  // Earlier events are dropped so that the count below covers this claim alone.
  raised_.clear();
  ASSERT_TRUE(gift_->ClaimPrize());
  EXPECT_EQ(wallet().GetGems(), gems + 3);
  EXPECT_EQ(Count("gems:Crystals"), 1) << "the gift's gems raise the wallet's event";

  h_.SetNow(kStart + TimeSpan::FromHours(48));
  // No frame runs after the clock moves: ClaimPrize works out the day from the clock by itself.
  ASSERT_TRUE(gift_->ClaimPrize());
  EXPECT_EQ(Prefs::GetInt("Medals", 0), 4);
  EXPECT_TRUE(gift_->IsClaimed(2));
  EXPECT_FALSE(gift_->IsClaimed(3));

  // Away for three days: the streak starts again.
  h_.SetNow(kStart + TimeSpan::FromHours(48 + 72));
  EXPECT_EQ(gift_->GetAvailableDay(), 0);
  EXPECT_FALSE(gift_->IsClaimed(0));
}

TEST_F(Gift, ClockBackPaysNothingEarlyAndNobodyListeningRefuses) {
  h_.SetNow(kStart);
  BuildGift();
  ASSERT_TRUE(gift_->ClaimPrize());
  const std::string stamp = Prefs::GetString(DailyRewards::kLastClaimKey);
  // Plain subtraction would give 24 + 72 = 96 hours left; the wait is capped at 24. The tolerance
  // of 0.001 hours is 3.6 seconds.
  h_.SetNow(kStart - TimeSpan::FromDays(3));
  EXPECT_NEAR(gift_->GetTimeLeft().TotalHours(), 24.0, 1e-3) << "never more than a day";
  // This clock is still 48 hours before the claim, so the wait has not run out.
  h_.SetNow(kStart - TimeSpan::FromDays(3) + TimeSpan::FromHours(24));
  EXPECT_GT(gift_->GetTimeLeft().ticks, 0) << "a day on the set-back clock is no day";
  EXPECT_EQ(Prefs::GetString(DailyRewards::kLastClaimKey), stamp) << "the claim is kept";
  h_.SetNow(kStart + TimeSpan::FromHours(24));
  EXPECT_LE(gift_->GetTimeLeft().ticks, 0);

  // The handler is what pays, so with it disabled the claim must be refused and leave day 1 open.
  // The balance is read before the refusal, so + 3 at the end shows that only the second try paid.
  handler_->SetEnabled(false);
  const int gems = wallet().GetGems();
  EXPECT_FALSE(gift_->ClaimPrize()) << "a claim nobody pays would be lost";
  handler_->SetEnabled(true);
  EXPECT_TRUE(gift_->ClaimPrize());
  EXPECT_EQ(gift_->GetAvailableDay(), 2);
  EXPECT_EQ(wallet().GetGems(), gems + 3);
}

TEST(GiftText, Rendering) {
  EXPECT_EQ(DailyRewards::GetFormattedTime(TimeSpan::FromSeconds(5 * 3600 + 9 * 60 + 3.5)),
            "05 H 09 m 03 s");
  EXPECT_EQ(DailyRewards::GetFormattedTime(TimeSpan{}), "00 H 00 m 00 s");
  // Time left is zero or below once a gift is due, so negative spans are shown as zero.
  EXPECT_EQ(DailyRewards::GetFormattedTime(TimeSpan::FromSeconds(-4)), "00 H 00 m 00 s");
}

}  // namespace
