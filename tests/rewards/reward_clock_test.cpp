// The waits of the wheel, the calendar and the daily gift against a device clock moved back,
// forward and in jumps, with the game closed and opened again on the same store file between
// steps. Claims go through the panels' buttons; "due" is what the panel shows the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/currency_manager.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "reward_scene.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/reward_clock.hpp"
#include "rewards/spin_wheel.hpp"
#include "support/clicks.hpp"

using namespace engine;
using testing_support::Click;
using testing_support::IsShown;

namespace {

const DateTime kReal = *DateTime::FromParts(2026, 6, 10, 12, 0, 0);

// "05 H 09 m 03 s" or "2h 05m 09s" as seconds; -1 when the text is neither.
double CountdownSeconds(const std::string& text) {
  int h = 0, m = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d H %d m %d s", &h, &m, &s) == 3 ||
      std::sscanf(text.c_str(), "%dh %dm %ds", &h, &m, &s) == 3) {
    if (h < 0 || m < 0 || s < 0) return -1;
    return h * 3600.0 + m * 60.0 + s;
  }
  return -1;
}

std::string TextOf(const std::string& name) {
  GameObject* go = FindObject(name);
  auto* t = go ? go->GetComponent<ui::Text>() : nullptr;
  return t ? t->text() : "";
}

// One reward as the player meets it on its panel.
struct Feature {
  const char* name;
  double intervalHours;
  // Opens the panel; true when the reward is offered.
  std::function<bool(rewards_test::RewardScene&)> due;
  // Claims it through its button; true when something was paid.
  std::function<bool(rewards_test::RewardScene&)> claim;
  // The countdown the panel shows while the reward is not due.
  const char* countdown;
};

int Worth() {
  CurrencyManager& w = *CurrencyManager::instance;
  return w.GetCoins() + w.GetGems() + Prefs::GetInt("Medals", 0);
}

std::vector<Feature> Features() {
  return {
      {"wheel", 4,
       [](rewards_test::RewardScene& s) {
         if (!IsShown("SpinPanel")) Click(s.harness(), "OpenWheelButton");
         s.harness().Frames(3);
         return IsShown("FreeSpinButton");
       },
       [](rewards_test::RewardScene& s) {
         if (!IsShown("FreeSpinButton")) return false;
         const int before = Worth();
         Click(s.harness(), "FreeSpinButton");
         if (!s.Await([] { return IsShown("SpinRewardPanel"); }, 14)) return false;
         Click(s.harness(), "CollectButton");
         return Worth() > before;
       },
       "SpinTimer"},
      {"calendar", 24,
       [](rewards_test::RewardScene& s) {
         if (!IsShown("DailyPanel")) Click(s.harness(), "OpenDailyButton");
         s.harness().Frames(3);
         return IsShown("ClaimButton");
       },
       [](rewards_test::RewardScene& s) {
         if (!IsShown("ClaimButton")) return false;
         const int before = CurrencyManager::instance->GetCoins();
         Click(s.harness(), "ClaimButton");
         s.harness().Frames(2);
         return CurrencyManager::instance->GetCoins() > before;
       },
       "Time"},
      {"gift", 24,
       [](rewards_test::RewardScene& s) {
         if (!IsShown("DailyPanel")) Click(s.harness(), "OpenDailyButton");
         s.harness().Frames(3);
         return IsShown("Ready");
       },
       [](rewards_test::RewardScene& s) {
         Click(s.harness(), "DailyGiftButton");
         s.harness().Frames(2);
         const int before = Worth();
         Click(s.harness(), "GiftClaimButton");
         s.harness().Frames(2);
         Click(s.harness(), "GiftCloseButton");
         s.harness().Frames(2);
         return Worth() > before;
       },
       "DailyGiftTime"},
  };
}

// A step of a case: the game opened at real time `at` (hours after the first claim) with the
// device clock off by `offset` hours; `run` hours played in it; then a claim tried, unless
// the step only looks.
struct Step {
  double at;
  double offset;
  bool expectPaid;
  double run = 0;
  bool tryClaim = true;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
};

class RewardClockTable : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "/reward_clock_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    Wipe();
  }
  void TearDown() override {
    store_.reset();
    Wipe();
  }
  void Wipe() {
    for (const char* ext : {"", "-wal", "-shm", ".mark"}) std::remove((path_ + ext).c_str());
  }
  // Opens the game on the store file with the device clock at `clock`.
  std::unique_ptr<rewards_test::RewardScene> Open(DateTime clock) {
    store_ = PrefStore::OpenFile(path_);
    auto scene = std::make_unique<rewards_test::RewardScene>(store_.get(), clock);
    scene->harness().Frames(3);
    return scene;
  }
  void Close(std::unique_ptr<rewards_test::RewardScene>& scene) {
    Prefs::Save();
    scene.reset();
    store_.reset();
  }

  std::string path_;
  std::unique_ptr<PrefStore> store_;
};

TEST_F(RewardClockTable, MovedClocksNeverPayEarlyNorHoldBackAndSurviveRestarts) {
  for (const Feature& f : Features()) {
    const double I = f.intervalHours;
    const std::vector<Case> cases = {
        {"clock set back after the claim, then right again",
         {{0, 0, true}, {0.02, -4, false}, {0.05, 0, false}, {0.06, -I - 1, false},
          {I + 0.02, 0, true}}},
        {"claim on a clock set back, then the clock put right",
         {{-0.1, 0, false, 0, false}, {0, -4, true}, {0.03, 0, false}, {I + 0.02, 0, true}}},
        {"claim on a clock set forward, then the clock put right: the wait is one interval",
         {{0, 30, true}, {0.01, 0, true, I + 0.02}, {I + 0.05, 0, false}}},
        {"jumps back and forth within the wait",
         {{0, 0, true}, {0.01, -0.5 * I, false}, {0.02, 0.4 * I, false}, {0.03, -2, false},
          {0.04, 0.9 * I, false}, {0.05, 0, false}}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + ": " + c.what);
      Wipe();
      // Installed well before, so the wheel's first free spin and the calendar's day 1 are due.
      {
        auto first = Open(kReal - TimeSpan::FromHours(I + 1));
        Close(first);
      }
      for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& st = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        auto scene = Open(kReal + TimeSpan::FromHours(st.at + st.offset));
        f.due(*scene);
        if (st.run > 0) {
          // Played on for a while: the reward comes round once the interval has really passed.
          scene->Await([&] { return f.due(*scene); }, st.run * 3600, 600);
        }
        const bool due = f.due(*scene);
        if (!due) {
          const double left = CountdownSeconds(TextOf(f.countdown));
          EXPECT_GE(left, 0) << TextOf(f.countdown);
          EXPECT_LE(left, I * 3600) << TextOf(f.countdown);
        }
        if (st.tryClaim) {
          EXPECT_EQ(f.claim(*scene), st.expectPaid);
        }
        Close(scene);
      }
    }
  }
}

}  // namespace
