// The wallet: first-run grant, refusals and events, and the counters that follow it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/currency_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

// Each test works on a fresh in-memory store and records the wallet's events as strings, so both
// balances and notifications can be checked. CurrencyManager keeps its balance in Prefs under
// "Coins" and "Crystals", which lets tests set a balance directly or read it back past the
// manager. The change events are static and outlive a single test, so they are cleared on both
// sides of it.
class Wallet : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = PrefStore::OpenMemory();
    Prefs::Use(store_.get());
    CurrencyManager::coinsChangedEvent.Clear();
    CurrencyManager::gemsChangedEvent.Clear();
    coinsToken_ = CurrencyManager::coinsChangedEvent.Add(
        [this](const std::string& k) { raised_.push_back("coins:" + k); });
    gemsToken_ = CurrencyManager::gemsChangedEvent.Add(
        [this](const std::string& k) { raised_.push_back("gems:" + k); });
  }
  // The handlers capture this fixture, so they must go before it does. Prefs lets go of the store
  // here too, because store_ is destroyed before the harness.
  void TearDown() override {
    CurrencyManager::coinsChangedEvent.Clear();
    CurrencyManager::gemsChangedEvent.Clear();
    Prefs::Use(nullptr);
  }
  CurrencyManager& MakeWallet() {
    CurrencyManager* w = nullptr;
    h_.Build([&](Scene& s) { w = &s.Create("Wallet").AddComponent<CurrencyManager>(); });
    return *w;
  }

  Harness h_;
  std::unique_ptr<PrefStore> store_;
  std::vector<std::string> raised_;
  uint64_t coinsToken_ = 0, gemsToken_ = 0;
};

TEST_F(Wallet, FirstLaunchGrantsOnceAndAgainAfterAWipe) {
  CurrencyManager& w = MakeWallet();
  // The -1 default tells a key that was never written from a stored balance of zero.
  EXPECT_EQ(Prefs::GetInt("Coins", -1), CurrencyManager::kStartingCoins);
  EXPECT_EQ(Prefs::GetInt("Crystals", -1), CurrencyManager::kStartingGems);
  EXPECT_EQ(Prefs::GetInt("firstTimeUpdate", 0), 1);
  w.SubtractCoins(200);
  // A second copy brought by a reloaded scene goes away and grants nothing.
  MakeWallet();
  h_.Frame();
  EXPECT_EQ(CurrencyManager::instance.get(), &w);
  EXPECT_EQ(w.GetCoins(), CurrencyManager::kStartingCoins - 200);
  // The wipe removes the marker along with the balances, so the next wallet built grants again.
  // The first instance sees the new amount because it reads from Prefs.
  Prefs::DeleteAll();
  MakeWallet();
  EXPECT_EQ(w.GetCoins(), CurrencyManager::kStartingCoins);
}

// A store that lost only its marker (an old save, a half-restored file) keeps its wallet.
TEST_F(Wallet, AStoreWithAWalletButNoMarkerKeepsItsBalance) {
  // The balances are written before any wallet exists, so the wallet meets them at start-up with
  // the marker absent.
  Prefs::SetInt("Coins", 9999);
  Prefs::SetInt("Crystals", 42);
  CurrencyManager& w = MakeWallet();
  EXPECT_EQ(w.GetCoins(), 9999);
  EXPECT_EQ(w.GetGems(), 42);
  EXPECT_EQ(Prefs::GetInt("firstTimeUpdate", 0), 1);
}

TEST_F(Wallet, SubtractsToZeroRefusesBelowAndRaisesOnlyItsEvent) {
  CurrencyManager& w = MakeWallet();
  Prefs::SetInt("Coins", 100);
  raised_.clear();
  Log::ClearRecent();
  // One coin more than the balance: nothing is taken, no event is raised and a log line is the
  // only trace.
  w.SubtractCoins(101);
  EXPECT_EQ(w.GetCoins(), 100);
  EXPECT_TRUE(raised_.empty());
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("'dont have enough coins"), std::string::npos);
  // Spending the exact balance is allowed, so the limit is inclusive and zero is a valid result.
  w.SubtractCoins(100);
  EXPECT_EQ(w.GetCoins(), 0);
  w.AddGems(3);
  // Exactly two entries: the refused 101 added none, and neither did setting Prefs directly.
  EXPECT_EQ(raised_, (std::vector<std::string>{"coins:Coins", "gems:Crystals"}));
  EXPECT_EQ(w.GetGems(), CurrencyManager::kStartingGems + 3);
  // Sums saturate instead of wrapping.
  Prefs::SetInt("Coins", 2147483000);
  // The true sum, 2147583000, is 99353 above the largest 32-bit signed value, so the balance stops
  // at that value.
  w.AddCoins(100000);
  EXPECT_EQ(w.GetCoins(), 2147483647);
}

TEST_F(Wallet, EnabledLabelsFollowChangesDisabledOnesDoNot) {
  CurrencyManager* w = nullptr;
  ui::Text* a = nullptr;
  ui::Text* b = nullptr;
  GameObject* bObj = nullptr;
  h_.Build([&](Scene& s) {
    w = &s.Create("Wallet").AddComponent<CurrencyManager>();
    GameObject& la = s.Create("A");
    a = &la.AddComponent<ui::Text>();
    la.AddComponent<CurrencyUi>()._coinsText = a;
    bObj = &s.Create("B");
    b = &bObj->AddComponent<ui::Text>();
    bObj->AddComponent<CurrencyUi>()._coinsText = b;
  });
  h_.Frame();
  EXPECT_EQ(a->text(), std::to_string(CurrencyManager::kStartingCoins));
  w->AddCoins(10);
  EXPECT_EQ(a->text(), b->text());
  bObj->SetActive(false);
  w->AddCoins(10);
  // Both labels took the first 10 coins; only the active one took the second, so they end 20 and
  // 10 above the start.
  EXPECT_EQ(a->text(), std::to_string(CurrencyManager::kStartingCoins + 20));
  EXPECT_EQ(b->text(), std::to_string(CurrencyManager::kStartingCoins + 10));
}

}  // namespace
