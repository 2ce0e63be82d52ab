// The real farm level under a test: a fresh in-memory store, the local ad networks faked, the
// game's scene table, a landscape screen; and a pilot to play it. Opens a level as the menus do.
// `Base` is the test's gtest base, so a table of cases (`TestWithParam`) shares it too.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_pilot.hpp"

namespace farm_test {

template <class Base = ::testing::Test>
class FarmLevelBase : public Base {
 protected:
  void SetUp() override {
    AppController::ResetForTests();
    engine::Screen::SetSize(1280, 720);
    store_ = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store_.get());
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
  }
  void TearDown() override {
    pilot_.ReleaseAll();
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    engine::Prefs::Use(nullptr);
    engine::Time::SetTimeScale(1);
    AppController::ResetForTests();
  }

  // Opens a level as the menus do; true once the intro has ended and the farmer stands.
  bool Open(int mode, int level) {
    AppController::SelectedMode = mode;
    AppController::SelectedLevel = level;
    AppController::IsNextBtn = true;
    h_.engine().LoadSceneNow(3);
    return pilot_.Until([] { return engine::SceneManager::activeSceneIndex() == 4; }, 10) &&
           pilot_.Until([] { return testing_support::IsShown("Farmer"); }, 30);
  }

  testing_support::Harness h_;
  Pilot pilot_{h_};
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<engine::PrefStore> store_;
};

using FarmLevelTest = FarmLevelBase<>;

}  // namespace farm_test
