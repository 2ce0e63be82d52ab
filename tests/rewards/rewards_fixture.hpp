// A small fixture for the reward tests: a fresh memory store, a wallet in a persistent
// object, and the wallet's events recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/currency_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "support/harness.hpp"

namespace rewards_test {

class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store_.get());
    CurrencyManager::coinsChangedEvent.Clear();
    CurrencyManager::gemsChangedEvent.Clear();
    CurrencyManager::coinsChangedEvent.Add(
        [this](const std::string& k) { raised_.push_back("coins:" + k); });
    CurrencyManager::gemsChangedEvent.Add(
        [this](const std::string& k) { raised_.push_back("gems:" + k); });
  }
  void TearDown() override {
    CurrencyManager::coinsChangedEvent.Clear();
    CurrencyManager::gemsChangedEvent.Clear();
    engine::Prefs::Use(nullptr);
  }

  // A scene holding the wallet (which survives later scene loads) plus whatever `more` adds.
  void Build(const std::function<void(engine::Scene&)>& more = {}) {
    h_.Build([&](engine::Scene& s) {
      if (!CurrencyManager::instance) s.Create("Wallet").AddComponent<CurrencyManager>();
      if (more) more(s);
    });
  }
  CurrencyManager& wallet() { return *CurrencyManager::instance; }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : raised_) n += e == event;
    return n;
  }

  testing_support::Harness h_;
  std::unique_ptr<engine::PrefStore> store_;
  std::vector<std::string> raised_;
};

}  // namespace rewards_test
