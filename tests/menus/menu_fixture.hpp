// The menus as a player meets them: the game's own build table on a fresh memory store, a
// 1280x720 screen, scripted ad networks and a recording link opener.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "support/clicks.hpp"
#include "support/harness.hpp"

namespace menus_test {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppController::ResetForTests();
    engine::Screen::SetSize(1280, 720);
    store_ = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store_.get());
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
  }
  void TearDown() override {
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    engine::Application::SetUrlOpener(nullptr);
    engine::Prefs::Use(nullptr);
    AppController::ResetForTests();
    engine::Screen::SetSize(1280, 720);
  }
  // Opens a scene directly and runs its first frame; the first-run name box is answered
  // unless a test wants it.
  void Open(int scene, bool nameAnswered = true) {
    if (nameAnswered && !engine::Prefs::HasKey("firstTime")) engine::Prefs::SetInt("firstTime", 2);
    h_.engine().LoadSceneNow(scene);
    h_.Frame();
  }
  bool Click(const std::string& name) { return testing_support::Click(h_, name); }
  static bool IsShown(const std::string& name) { return testing_support::IsShown(name); }
  int Scene() const { return engine::SceneManager::activeSceneIndex(); }

  testing_support::Harness h_;
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<engine::PrefStore> store_;
};

}  // namespace menus_test
