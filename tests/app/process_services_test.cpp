// Whatever scene the game opens first, the process-wide services are there before it runs.
#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "support/harness.hpp"

namespace {

// Starts the game afresh at each of four scenes and checks that the audio, ads and currency
// instances exist after three frames. Every pass opens its own in-memory store and engine, so
// saved values from one scene cannot reach the next.
TEST(ProcessServices, ExistInWhateverSceneOpensFirst) {
  for (int scene : {0, 2, 3, 5}) {
    SCOPED_TRACE(scene);
    AppController::ResetForTests();
    engine::Screen::SetSize(1280, 720);
    auto store = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store.get());
    {
      testing_support::Harness h;
      testing_support::FakeAdNetworks ads(h.engine());
      EXPECT_FALSE(AudioManager::instance);
      h.engine().SetBuildTable(scenes::BuildTable());
      h.engine().LoadSceneNow(scene);
      h.Frames(3);
      EXPECT_TRUE(AudioManager::instance);
      EXPECT_TRUE(AdsManager::instance);
      EXPECT_TRUE(CurrencyManager::instance);
      // Swapping in an empty scene ends the game's scene while the harness, the fake networks and
      // the store are still alive.
      h.engine().LoadSceneNow([](engine::Scene&) {});
    }
    engine::Prefs::Use(nullptr);
    AppController::ResetForTests();
  }
}

}  // namespace
