// A harvest scene cut down to what the HUDs touch: the built HUD layouts on a 1280x720 canvas,
// the game view, the rewarded-video controller on a scripted ad network, the HUD manager, the
// timer, a small configuration, the game manager and a vehicle in play. The game-state
// manager records the states it is asked for instead of entering them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_controller.hpp"
#include "harvest/core/game_view.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "harvest/hud/splash_screen_hud.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/player.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"
#include "support/harness.hpp"

namespace harvest_hud_test {

// Records every state it is switched to; none is entered.
class RecordingStateManager : public Game::States::GameStateManager {
 public:
  std::vector<std::string> switched;

 protected:
  void Current(Game::States::GameState& state) override {
    switched.push_back(typeid(state).name());
  }
};

template <typename T>
std::string StateName() {
  return typeid(T).name();
}

// An ad-unit network played by the test: loads wait for FillLast/FailLast (or fill at once with
// autoFill), a shown video opens by itself and waits for Close.
class ScriptedAdUnits final : public engine::AdUnitNetwork {
 public:
  explicit ScriptedAdUnits(engine::Engine& engine) : AdUnitNetwork(engine) {}

  bool autoFill = false;
  int rewardedLoads = 0;
  std::vector<std::string> shownUnits;

  void FillLast() {
    if (auto ad = last_.lock()) CompleteLoad(*ad);
  }
  void FailLast() {
    if (auto ad = last_.lock()) FailLoad(*ad, {engine::AdError::kNoFill, "no fill"});
  }
  // Ends the video on screen; it pays first when `earned`.
  void Close(bool earned) {
    auto ad = showing();
    if (!ad) return;
    if (earned) ReportReward(static_cast<engine::RewardedAd&>(*ad), {"Reward", 1});
    ReportClosed(*ad);
  }

 protected:
  void BeginLoad(engine::FullScreenAd& ad) override {
    if (ad.kind() == engine::FullScreenAd::Kind::Rewarded) ++rewardedLoads;
    last_ = ad.weak_from_this();
    if (autoFill) CompleteLoad(ad);
  }
  void BeginShow(engine::FullScreenAd& ad) override {
    shownUnits.push_back(ad.adUnitId());
    ReportOpening(ad);
  }
  void BeginBannerLoad(engine::BannerView&) override {}

 private:
  std::weak_ptr<engine::FullScreenAd> last_;
};

// Forwards the engine's frame to the harvest timer, as the scene's entry component does.
class TimerDriver : public engine::Behaviour {
 public:
  Game::Core::Timer* timer = nullptr;
  void Update() override {
    if (timer != nullptr) timer->Update();
  }
};

// Three vehicles, the first owned: prices 1000, 2500, 6250; upgrade prices 150, 262, 459, ...
inline nlohmann::json SmallConfig() {
  return nlohmann::json::parse(R"({
    "SplashScreenDuration": 2,
    "Collectibles": [
      {"Name": "Wheat", "PickUpItemIndex": 0, "Label": "Wheat", "Icon": "CropWheat", "CashReward": 4},
      {"Name": "Corn", "PickUpItemIndex": 1, "Label": "Corn", "Icon": "CropCorn", "CashReward": 6},
      {"Name": "Carrot", "PickUpItemIndex": 2, "Label": "Carrot", "Icon": "CropCarrot", "CashReward": 9}
    ],
    "Players": [
      {"Label": "Sprout", "Icon": "VehicleSprout", "AvailableByDefault": true, "View": "Forager", "BodyColor": "#C8402A", "AccentColor": "#F2C230", "Size": 1,
       "Levels": [{"SpeedMove": 6, "Collectibles": ["Wheat"]},
                  {"SpeedMove": 7.5, "Collectibles": ["Wheat", "Corn"]}]},
      {"Label": "Baler", "Icon": "VehicleBaler", "View": "Harvester",
       "BodyColor": "#2A7FC8", "AccentColor": "#F2C230", "Size": 1,
       "Levels": [{"SpeedMove": 8, "Collectibles": ["Wheat", "Corn"]},
                  {"SpeedMove": 9, "Collectibles": ["Wheat", "Corn", "Carrot"]}]},
      {"Label": "Titan", "Icon": "VehicleTitan", "View": "Harvester",
       "BodyColor": "#6A2AC8", "AccentColor": "#F2C230", "Size": 1,
       "Levels": [{"SpeedMove": 10, "Collectibles": ["Wheat", "Corn", "Carrot"]}]}
    ]
  })");
}

class HudFixture : public ::testing::Test {
 protected:
  HudFixture() {
    engine::Screen::SetSize(1280, 720);
    engine::Prefs::DeleteAll();
    // Six scenes, so that the harvest scene (5) and the splash (0) can be asked for.
    std::vector<engine::SceneBuilder> table(6, [](engine::Scene&) {});
    h.engine().SetBuildTable(table);
    network = std::make_unique<ScriptedAdUnits>(h.engine());
    engine::AdNetworks::Install(network.get(), nullptr);
    config = Game::Config::GameConfig::FromJson(SmallConfig(), engine::AssetContext("test config"));
    for (auto& player : config->Players) {
      player.Prefab = engine::Prefab{"Vehicle " + player.Label, [](engine::GameObject& root) {
                                       root.AddComponent<Game::Level::Player::PlayerView>();
                                     }};
    }
    h.Build([this](engine::Scene&) { BuildScene(); });
  }

  ~HudFixture() override {
    if (player) player->Dispose();
    player.reset();
    context.reset();
    engine::AdNetworks::Uninstall();
  }

  void BuildScene() {
    engine::GameObject& canvasObject = engine::ui::CreateCanvas("Canvas");
    layout = Scenes::HarvestHud::BuildHarvestHuds(canvasObject.transform());

    engine::GameObject& entry = engine::GameObject::Create("Entry");
    gameView = &entry.AddComponent<Game::UI::GameView>();
    for (auto* hud : layout.huds) gameView->Huds.emplace_back(hud);
    ads = &entry.AddComponent<AdsController>();
    ads->_adsDebugText.Reset(layout.adsDebugText);
    gameView->AdsController = ads;
    entry.AddComponent<TimerDriver>().timer = &timer;
    levelView = &engine::GameObject::Create("Level").AddComponent<Game::Level::LevelView>();

    gameManager = std::make_unique<Game::GameManager>(*config);
    context = std::make_unique<Injection::Context>();
    injector = std::make_unique<Injection::Injector>(*context);
    context->Install(*injector);
    context->InstallByType<Game::States::GameStateManager>(states);
    context->Install(hudManager, *gameView, timer, config, *gameManager, *context, *levelView);
    context->ApplyInstall();

    spawn = &engine::GameObject::Create("Spawn").transform();
    player = std::make_unique<Game::Level::Player::PlayerController>(config->Players[0], *spawn,
                                                                     gameManager->Model, *context);
    gameManager->Player = player.get();
  }

  Game::Domain::GameModel& model() { return gameManager->Model; }

  // A click through the real input path, at the middle of the button on screen.
  void Click(engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    engine::ui::UpdateLayout();
    const engine::Vec2 at =
        button->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center();
    h.Tap(at);
  }

  static bool Shown(const engine::Object* widget) {
    if (widget == nullptr) return false;
    if (auto* go = dynamic_cast<const engine::GameObject*>(widget)) return go->activeInHierarchy();
    return static_cast<const engine::Component*>(widget)->gameObject().activeInHierarchy();
  }

  // Lets the ad controller ask for a video and the network fill it.
  void LoadVideo() {
    network->autoFill = true;
    h.Seconds(3.5);
    network->autoFill = false;
    ASSERT_TRUE(ads->IsRewardedLoaded());
  }
  // Plays the ready video to its end, earning the reward.
  void WatchVideo() {
    h.Frame();
    network->Close(true);
    h.Frame();
  }

  testing_support::Harness h;
  std::unique_ptr<ScriptedAdUnits> network;
  std::shared_ptr<Game::Config::GameConfig> config;
  Scenes::HarvestHud::HarvestHudLayout layout;
  Game::UI::GameView* gameView = nullptr;
  AdsController* ads = nullptr;
  Game::Core::Timer timer;
  RecordingStateManager states;
  Game::Managers::HudManager hudManager;
  Game::Level::LevelView* levelView = nullptr;
  std::unique_ptr<Game::GameManager> gameManager;
  std::unique_ptr<Injection::Context> context;
  std::unique_ptr<Injection::Injector> injector;
  engine::Transform* spawn = nullptr;
  std::unique_ptr<Game::Level::Player::PlayerController> player;
};

}  // namespace harvest_hud_test
