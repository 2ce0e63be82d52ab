// The prize wheel: weighted draws, the turn and where it stops, the payout walk, the free-spin
// timer through restarts and clock changes, and the refused paid spin.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/app/application.hpp"
#include "platform/core/random.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui.hpp"
#include "rewards/spin_manager.hpp"
#include "rewards/spin_wheel.hpp"
#include "rewards/tovo_reward.hpp"
#include "rewards_fixture.hpp"

using namespace engine;

namespace {

// The segment's name doubles as its wheel text and prize name. Its priority is its weight in the
// draw, and with no entries a win pays nothing.
Tovo_Reward Prize(std::string name, int32_t priority, std::vector<multiReward> entries = {}) {
  Tovo_Reward r;
  r._name = std::move(name);
  r.priority = priority;
  r._rewards = std::move(entries);
  return r;
}

// Ten million ticks make a second. Both helpers return seconds, so a stored moment can be compared
// with a clock time within a small tolerance.
double Seconds(DateTime t) { return static_cast<double>(t.Ticks()) / 1e7; }
// The moment is kept as a decimal string of ticks. std::stoull throws on an empty string, so this
// also fails the test when nothing has been stored yet.
double StoredSeconds() {
  return static_cast<double>(std::stoull(Prefs::GetString(SpinManager::kLastFreeSpinKey))) / 1e7;
}

// A straight line from (0, 0) to (1, 1) with slope 1 at both ends, so it adds no easing of its own
// to the turn.
rewards::AnimationCurve Linear() { return rewards::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

// The pointers below don't own anything: the objects belong to the scene, and each BuildWheel call
// replaces them all. Use them only after a build.
class Wheel : public rewards_test::RewardsTest {
 protected:
  // A wheel of `prizes` with its manager; the panel object holds both.
  void BuildWheel(std::vector<Tovo_Reward> prizes,
                  float intervalMs = SpinManager::kFreeSpinIntervalMs) {
    // The wheel and the popup are children of Panel, while the SpinManager sits on a root object
    // of its own. Switching Panel off therefore stops the wheel but leaves the manager active.
    Build([&](Scene& s) {
      GameObject& panel = s.Create("Panel");
      wheel_ = &s.Create("Wheel", &panel.transform()).AddComponent<SpinWheel>();
      wheel_->prize = std::move(prizes);
      wheel_->animationCurves = {Linear()};
      popup_ = &s.Create("Popup", &panel.transform());
      popup_->SetActive(false);
      wheel_->rewardPanel = popup_;
      spin_ = &s.Create("Spin").AddComponent<SpinManager>();
      spin_->TimeToOpen = intervalMs;
      free_ = &ui::CreateWidget("Free", nullptr);
      paid_ = &ui::CreateWidget("Paid", nullptr);
      paid_->AddComponent<ui::Button>();
      spin_->FreeSpinBtn = free_;
      spin_->SpinBtn = paid_;
      timeText_ = &ui::CreateWidget("Time", nullptr).AddComponent<ui::Text>();
      spin_->timeText = timeText_;
      spin_->_spinPanel = &panel;
      spin_->_spinWheel = wheel_;
      poor_ = &s.Create("Poor");
      spin_->notEnoughCoins = poor_;
    });
    // The first frame lets the components start up. Tests rely on it, for example to read the
    // stored free-spin time straight after building.
    h_.Frame();
  }
  void FinishSpin() {
    // The limit is 840 frames. A failed ASSERT returns only from this helper, so the calling test
    // carries on with its own checks.
    ASSERT_TRUE(h_.FramesUntil([&] { return !wheel_->spinning; }, 60 * 14));
  }

  SpinWheel* wheel_ = nullptr;
  SpinManager* spin_ = nullptr;
  GameObject* popup_ = nullptr;
  GameObject* free_ = nullptr;
  GameObject* paid_ = nullptr;
  GameObject* poor_ = nullptr;
  ui::Text* timeText_ = nullptr;
};

TEST(SpinDraw, FollowsThePrioritiesAndNeverPicksAZeroWeight) {
  struct Case {
    std::vector<int32_t> priorities;
    std::vector<double> shares;
  };
  // A share is the priority divided by the sum of the positive ones: 100 of 400 gives 0.25. Zero
  // and negative priorities count as no weight, so in the last case 30 takes every draw.
  const std::vector<Case> cases = {
      {{100, 100, 200}, {0.25, 0.25, 0.5}},
      {{100, 0, 100}, {0.5, 0.0, 0.5}},
      {{0, -5, 30}, {0.0, 0.0, 1.0}},
  };
  for (const Case& c : cases) {
    std::vector<Tovo_Reward> prizes;
    for (int32_t p : c.priorities) prizes.push_back(Prize("p", p));
    testing_support::Harness h;
    SpinWheel* w = nullptr;
    h.Build([&](Scene& s) { w = &s.Create("W").AddComponent<SpinWheel>(); });
    w->prize = prizes;
    h.Frame();
    // A fixed seed gives the same draws on each run, so the tolerance below can't fail by chance
    // now and then.
    Random::InitState(7);
    constexpr int kDraws = 20000;
    std::vector<int> wins(prizes.size());
    for (int i = 0; i < kDraws; ++i) ++wins[static_cast<size_t>(w->Draw())];
    for (size_t i = 0; i < prizes.size(); ++i) {
      // With 20000 draws the standard deviation of a 0.5 share is about 0.0035, so 0.015 leaves a
      // little over four of them.
      EXPECT_NEAR(static_cast<double>(wins[i]) / kDraws, c.shares[i], 0.015) << "segment " << i;
      if (c.shares[i] == 0) {
        // The tolerance alone would let up to 300 stray wins through, so a zero weight is checked
        // exactly.
        EXPECT_EQ(wins[i], 0);
      }
    }
  }
}

TEST_F(Wheel, SetUpFillsTheSegmentsAndTheAngle) {
  std::vector<Tovo_Reward> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(Prize("P" + std::to_string(i), 100));
  Build([&](Scene& s) {
    wheel_ = &s.Create("Wheel").AddComponent<SpinWheel>();
    wheel_->prize = seven;
    for (int i = 0; i < 7; ++i) {
      wheel_->_rewardTexts.emplace_back(&ui::CreateWidget("T", nullptr).AddComponent<ui::Text>());
    }
  });
  h_.Frame();
  // 360 / 7 is 51.43, and the fraction is dropped.
  EXPECT_EQ(wheel_->anglePerItem, 51.0f) << "360 / 7 in whole degrees";
  EXPECT_EQ(wheel_->_rewardTexts[4]->text(), "P4");
  // The list holds one entry for each unit of priority: 7 segments of 100 make 700.
  EXPECT_EQ(wheel_->_probabilityList.size(), 700u);
}

TEST_F(Wheel, EightSegmentsSegmentThreeFiveTurns) {
  std::vector<Tovo_Reward> prizes;
  for (int i = 0; i < 8; ++i) {
    // Only segment 3 has any weight, so the draw must land on it. Its prize is 10 * (3 + 1) = 40
    // coins.
    prizes.push_back(
        Prize("S" + std::to_string(i), i == 3 ? 100 : 0, {{"Coins", 10 * (i + 1), true}}));
  }
  BuildWheel(prizes);
  // A seed whose first extra-turns draw is 5.
  uint64_t seed = 0;
  // The upper bound of the integer Range is exclusive, hence the + 1 to include kMaxTurns.
  for (;; ++seed) {
    Random::InitState(seed);
    if (Random::Range(SpinWheel::kMinTurns, SpinWheel::kMaxTurns + 1) == 5) break;
  }
  // The search has used up the value it found, so the seed is set again. This works only while the
  // number of turns is the first random value Spin takes.
  Random::InitState(seed);
  const int coins = wallet().GetCoins();
  // The argument 0 makes the spin free; 1 asks for a paid one.
  wheel_->Spin(0);
  EXPECT_EQ(wheel_->randomTime, 5);
  EXPECT_EQ(wheel_->itemNumber, 3);
  // Five turns at 1.5 seconds each.
  EXPECT_FLOAT_EQ(wheel_->duration(), 7.5f);
  // Five full turns plus three segments of 45 degrees: 1800 + 135 = 1935.
  EXPECT_FLOAT_EQ(wheel_->targetAngle(), 1935.0f);
  // Asked again while turning: ignored.
  wheel_->Spin(1);
  EXPECT_EQ(wallet().GetCoins(), coins);
  // Just short of the 7.5 seconds, when neither the popup nor the payout may have come.
  h_.Seconds(7.3);
  EXPECT_TRUE(wheel_->spinning);
  EXPECT_FALSE(popup_->activeSelf());
  FinishSpin();
  // 1935 less the five full turns leaves 135, the angle of segment 3.
  EXPECT_NEAR(wheel_->CurrentAngle(), 135.0f, 0.01f);
  EXPECT_TRUE(popup_->activeSelf());
  EXPECT_EQ(wallet().GetCoins(), coins + 40);
}

TEST_F(Wheel, PayoutWalk) {
  struct Case {
    const char* what;
    std::vector<multiReward> entries;
    std::vector<std::pair<std::string, int32_t>> before;
    std::vector<std::pair<std::string, int32_t>> after;
    int coinEvents;
  };
  // An entry with addValue reads its key's old value as the base and stores base plus value. One
  // without it reuses the base of the entry before, or 0 if it is first. In the last case Medals
  // sets the base to 10 and becomes 15, then Badges becomes 10 + 3 = 13 and its own 50 is lost.
  const std::vector<Case> cases = {
      {"coins go through the wallet",
       {{"Coins", 250, true}},
       {{"Coins", 100}},
       {{"Coins", 350}},
       1},
      {"coins ignore addValue", {{"Coins", 250, false}}, {{"Coins", 100}}, {{"Coins", 350}}, 1},
      {"first entry without addValue stores the value",
       {{"Medals", 7, false}},
       {{"Medals", 90}},
       {{"Medals", 7}},
       0},
      {"the base runs on",
       {{"Medals", 5, true}, {"Badges", 3, false}},
       {{"Medals", 10}, {"Badges", 50}},
       {{"Medals", 15}, {"Badges", 13}},
       0},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [k, v] : c.before) Prefs::SetInt(k, v);
    // Events are cleared after the starting values are set, so the counts belong to this payout
    // alone.
    raised_.clear();
    rewards::PayOut(c.entries);
    // The default of -1 keeps a missing key from passing as a stored value.
    for (const auto& [k, v] : c.after) EXPECT_EQ(Prefs::GetInt(k, -1), v) << k;
    EXPECT_EQ(Count("coins:Coins"), c.coinEvents);
    EXPECT_EQ(Count("gems:Crystals"), 0);
  }
  // Gems go through the wallet too, so every counter on screen hears of them.
  Prefs::SetInt("Crystals", 5);
  raised_.clear();
  rewards::PayOut({{"Crystals", 2, true}});
  EXPECT_EQ(Prefs::GetInt("Crystals", 0), 7);
  EXPECT_EQ(Count("gems:Crystals"), 1);
}

TEST(SpinCountdown, Texts) {
  // Fractions of a second are dropped, not rounded. Hours are not padded, minutes and seconds are:
  // 7509.5 is 2 * 3600 + 5 * 60 + 9.5, shown as 2h 05m 09s.
  const std::vector<std::pair<float, std::string>> cases = {{59.9f, "0h 00m 59s"},
                                                            {7509.5f, "2h 05m 09s"},
                                                            {0.2f, "0h 00m 00s"},
                                                            {14400.0f, "4h 00m 00s"},
                                                            {36061.0f, "10h 01m 01s"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(SpinManager::CountdownText(s), text) << s;
}

TEST_F(Wheel, FreeSpinTimerAcrossARestartAndClockChanges) {
  // A store on disk, closed and opened again in between, as a restart of the game does.
  const std::string path = ::testing::TempDir() + "/spin_restart.db";
  // A file left by an earlier run would bring its own stored moment with it.
  std::remove(path.c_str());
  // The order matters: values are saved while the store is still in use, and Prefs lets go of it
  // before the assignment destroys it.
  auto reopen = [&] {
    Prefs::Save();  // what the game's end of frame does
    Prefs::Use(nullptr);
    store_ = PrefStore::OpenFile(path);
    Prefs::Use(store_.get());
  };
  reopen();
  const DateTime start = *DateTime::FromParts(2026, 5, 1, 9, 0, 0);
  // The clock has to be set before the build, whose first frame stores the start of the wait.
  h_.SetNow(start);
  BuildWheel({Prize("A", 100, {{"Coins", 10, true}})});
  // Stored at the first frame, a frame after the clock was set.
  EXPECT_NEAR(StoredSeconds(), Seconds(start), 0.1);
  EXPECT_EQ(Prefs::GetInt(SpinManager::kHasFreeSpinKey, -1), 0);
  EXPECT_FALSE(free_->activeSelf());
  EXPECT_TRUE(paid_->activeSelf());
  h_.Frames(3);
  // A few frames have passed, so the four hours already show as one second less.
  EXPECT_EQ(timeText_->text(), "3h 59m 59s");

  // The game is closed and opened again an hour later: the wait goes on where it was.
  h_.SetNow(start + TimeSpan::FromHours(1));
  reopen();
  BuildWheel({Prize("A", 100, {{"Coins", 10, true}})});
  h_.Frames(3);
  EXPECT_EQ(timeText_->text(), "2h 59m 59s");
  EXPECT_FALSE(free_->activeSelf());

  // Set back a day: no spin, the stored moment stays, and the wait goes on as if the clock
  // had not moved.
  const DateTime back = start - TimeSpan::FromDays(1);
  h_.SetNow(back);
  h_.Frames(3);
  EXPECT_FALSE(free_->activeSelf());
  // Only the start is compared, enough to show that the wait stayed just under three hours instead
  // of growing by a day.
  EXPECT_EQ(timeText_->text().substr(0, 4), "2h 5");
  EXPECT_NEAR(StoredSeconds(), Seconds(start), 0.1);

  // Forward past the interval: the free spin is due and the buttons swap.
  h_.SetNow(start + TimeSpan::FromHours(4) + TimeSpan::FromSeconds(1));
  h_.Frames(3);
  EXPECT_TRUE(free_->activeSelf());
  EXPECT_FALSE(paid_->activeSelf());
  EXPECT_EQ(timeText_->text(), "00:00:00");

  // Using it restarts the timer, flips the buttons back and spins without charge.
  const int coins = wallet().GetCoins();
  spin_->UseFreeSpin();
  EXPECT_TRUE(wheel_->spinning);
  EXPECT_FALSE(free_->activeSelf());
  EXPECT_TRUE(paid_->activeSelf());
  FinishSpin();
  // The prize of 10 is the whole change; a charged spin would have ended 90 coins lower.
  EXPECT_EQ(wallet().GetCoins(), coins + 10);
}

TEST_F(Wheel, HasFreeSpinMakesOneDue) {
  const DateTime now = *DateTime::FromParts(2026, 5, 1, 9, 0, 0);
  h_.SetNow(now);
  Prefs::SetInt(SpinManager::kHasFreeSpinKey, 1);
  // The last free spin is stored as just now, so the timer alone would still have four hours to
  // run and only the flag can make one due.
  Prefs::SetString(SpinManager::kLastFreeSpinKey, std::to_string(now.Ticks()));
  BuildWheel({Prize("A", 100)});
  h_.Frames(2);
  EXPECT_TRUE(free_->activeSelf());
}

TEST_F(Wheel, PaidSpinNeedsAHundredCoins) {
  BuildWheel({Prize("Nothing", 100)});
  // Leaves 99 coins, one short of the price.
  wallet().SubtractCoins(wallet().GetCoins() - 99);
  h_.Frame();
  EXPECT_FALSE(paid_->GetComponent<ui::Button>()->interactable());
  EXPECT_TRUE(poor_->activeSelf());
  spin_->UsePaidSpin();
  // Asks the wheel directly as well, since it must refuse by itself and not rely on the manager's
  // check.
  wheel_->Spin(1);
  EXPECT_FALSE(wheel_->spinning);
  EXPECT_EQ(wallet().GetCoins(), 99);

  wallet().AddCoins(1);
  h_.Frame();
  EXPECT_TRUE(paid_->GetComponent<ui::Button>()->interactable());
  EXPECT_FALSE(poor_->activeSelf());
  spin_->UsePaidSpin();
  EXPECT_TRUE(wheel_->spinning);
  // Exactly 100 coins are enough, and the spin takes them all.
  EXPECT_EQ(wallet().GetCoins(), 0);
}

TEST_F(Wheel, SpaceSpinsForFreeOnlyInADebugBuildAndClosingWaitsForTheTurn) {
  BuildWheel({Prize("Ten", 100, {{"Coins", 10, true}})});
  spin_->OpenSpinPanel();
  const int coins = wallet().GetCoins();
  Application::SetDebugBuild(false);
  Input::SetKey(Key::Space, true);
  h_.Frame();
  // The key is released for a frame, so the next press counts as a new one.
  Input::SetKey(Key::Space, false);
  h_.Frame();
  EXPECT_FALSE(wheel_->spinning) << "a player's build has no free key";
  Application::SetDebugBuild(true);
  Input::SetKey(Key::Space, true);
  h_.Frame();
  Input::SetKey(Key::Space, false);
  EXPECT_TRUE(wheel_->spinning);
  spin_->CloseSpinPanel();
  EXPECT_TRUE(spin_->isSpinPanelOpened) << "the panel stays while the wheel turns";
  FinishSpin();
  EXPECT_EQ(wallet().GetCoins(), coins + 10);
  spin_->CloseSpinPanel();
  EXPECT_FALSE(spin_->isSpinPanelOpened);
  // The setting is shared by the whole process, so the override is dropped before other tests run.
  Application::SetDebugBuild(std::nullopt);
}

TEST_F(Wheel, LeavingMidTurnStillPaysTheDrawnPrizeOnce) {
  BuildWheel({Prize("Ten", 100, {{"Coins", 10, true}})});
  const int coins = wallet().GetCoins();
  wheel_->Spin(0);
  h_.Seconds(1);
  // Switches off the wheel's parent in mid-turn. The prize is checked with no frame in between, so
  // it has to be paid during this call.
  wheel_->gameObject().transform().parent()->gameObject().SetActive(false);
  EXPECT_FALSE(wheel_->spinning);
  EXPECT_EQ(wallet().GetCoins(), coins + 10);
  // Time enough for a turn that was still running to pay a second time.
  h_.Seconds(13);
  EXPECT_EQ(wallet().GetCoins(), coins + 10);
}

}  // namespace
