// A harvest scene built from a layout given as text, stepped headless, with the handles the
// tests read: the state machine, the game manager, the vehicle and the swipe surface.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harvest/flow/game_start_behaviour.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/layout.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/player_states.hpp"
#include "harvest/level/touch_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/harvest/harvest_scene.hpp"
#include "support/harness.hpp"

namespace harvest_test {

// The play's scene. The store is the caller's, so a second scene over the same store is a
// restart of the app.
class HarvestScene {
 public:
  static constexpr int kBuildScenes = 6;

  HarvestScene(std::vector<std::string> layoutTexts, engine::PrefStore& store,
               engine::DateTime now = *engine::DateTime::FromParts(2026, 5, 4, 12, 0, 0))
      : HarvestScene(Parsed{Parse(layoutTexts)}, store, now) {}

  // Layouts already read (the shipped ones, say).
  struct Parsed {
    std::vector<Game::Level::Layout> list;
  };
  HarvestScene(Parsed parsed, engine::PrefStore& store,
               engine::DateTime now = *engine::DateTime::FromParts(2026, 5, 4, 12, 0, 0),
               const engine::LocalAdSettings* localAds = nullptr)
      : layouts_(std::move(parsed.list)) {
    engine::Prefs::Use(&store);
    engine::Screen::SetSize(1280, 720);
    harness_.SetNow(now);
    if (localAds != nullptr) {
      // The network the desktop build ships, on the frame loop.
      localAds_ = std::make_unique<engine::LocalAdNetwork>(harness_.engine(), *localAds);
      localAds_->Install();
    } else {
      ads_ = std::make_unique<testing_support::FakeAdUnitNetwork>(harness_.engine());
      engine::AdNetworks::Install(ads_.get(), nullptr);
    }
    std::vector<engine::SceneBuilder> table(kBuildScenes, [](engine::Scene&) {});
    const auto layouts = layouts_;
    table[5] = [layouts](engine::Scene& s) { scenes::harvest::BuildHarvestScene(s, layouts); };
    harness_.engine().SetBuildTable(table);
    harness_.engine().LoadSceneNow(table[5], 5);
    harness_.Frame();
  }
  ~HarvestScene() {
    engine::AdNetworks::Uninstall();
    engine::Prefs::Use(nullptr);
  }

  // A scene over the local ad network.
  HarvestScene(std::vector<std::string> layoutTexts, engine::PrefStore& store,
               const engine::LocalAdSettings& localAds)
      : HarvestScene(Parsed{Parse(layoutTexts)}, store,
                     *engine::DateTime::FromParts(2026, 5, 4, 12, 0, 0), &localAds) {}

  testing_support::Harness& harness() { return harness_; }
  engine::LocalAdNetwork* localAds() { return localAds_.get(); }
  testing_support::FakeAdUnitNetwork* fakeAds() { return ads_.get(); }

  Game::GameStartBehaviour& Entry() {
    return *engine::FindObjectOfType<Game::GameStartBehaviour>();
  }
  Injection::Context& Context() { return *Entry().Context(); }
  Game::States::GameStateManager& States() {
    return Context().Get<Game::States::GameStateManager>();
  }
  template <typename S>
  bool In() {
    return dynamic_cast<S*>(States().Current()) != nullptr;
  }
  Game::GameManager& Manager() { return Context().Get<Game::GameManager>(); }
  Game::Level::Player::PlayerController& Vehicle() { return *Manager().Player; }
  engine::Vec3 VehiclePosition() { return Vehicle().Transform().position(); }
  Game::Level::LevelView& Level() { return Context().Get<Game::Level::LevelView>(); }
  std::vector<Game::Level::Collectibles::CollectibleView*>& Standing() {
    return Level()
        .GetComponent<Game::Level::Collectibles::CollectiblesModuleView>()
        ->CollectibleViews;
  }
  TouchManager& Touch() { return *engine::FindObjectOfType<TouchManager>(); }
  HarvestGameManager& Levels() { return *engine::FindObjectOfType<HarvestGameManager>(); }

  // A swipe as the input surface reports it: pressed at `from`, released at `to` (pixels).
  void Swipe(engine::Vec2 from, engine::Vec2 to) {
    engine::ui::PointerEventData data;
    data.pressPosition = from;
    data.position = to;
    Touch().OnPointerUp(data);
  }
  void SwipeDir(engine::Vec2 drag) {
    const engine::Vec2 centre(640, 360);
    Swipe(centre, centre + drag);
  }
  // Frames until the vehicle stands idle again (at most ten seconds).
  bool DriveUntilIdle() {
    return harness_.FramesUntil(
        [&] {
          return dynamic_cast<Game::Level::Player::PlayerStates::PlayerIdleState*>(
                     Vehicle().CurrentState()) != nullptr;
        },
        600);
  }

 private:
  static std::vector<Game::Level::Layout> Parse(const std::vector<std::string>& texts) {
    std::vector<Game::Level::Layout> layouts;
    for (size_t i = 0; i < texts.size(); ++i) {
      layouts.push_back(Game::Level::Parse(texts[i], "test" + std::to_string(i) + ".txt"));
    }
    return layouts;
  }

  testing_support::Harness harness_;
  std::unique_ptr<testing_support::FakeAdUnitNetwork> ads_;
  std::unique_ptr<engine::LocalAdNetwork> localAds_;
  std::vector<Game::Level::Layout> layouts_;
};

inline engine::Vec3 Cell(int col, int row) { return Game::Level::CellToWorld({col, row}); }

}  // namespace harvest_test
