// A menu scene with the reward panels, the process services and the local ad network, plus
// two buttons that open the wheel and the calendar as the main menu's do.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "rewards/spin_manager.hpp"
#include "scenes/menus/menu_scenes.hpp"
#include "scenes/rewards/reward_panels.hpp"
#include "scenes/ui_kit.hpp"
#include "support/harness.hpp"

namespace rewards_test {

class RewardScene {
 public:
  // store: a store of the caller's (a file, for a restart of the game); start: the device
  // clock at the first frame.
  explicit RewardScene(engine::PrefStore* store = nullptr,
                       std::optional<engine::DateTime> start = std::nullopt) {
    engine::Application::ResetToDefaults();
    if (start) h_.SetNow(*start);
    engine::Prefs::Use(store ? store : store_.get());
    engine::LocalAdSettings settings;
    settings.failureShare = 0;
    settings.fillDelaySeconds = 0.5f;
    settings.countdownSeconds = 2.0f;
    network_ = std::make_unique<engine::LocalAdNetwork>(h_.engine(), settings);
    network_->Install();
    h_.Build([this](engine::Scene& s) {
      scenes::EnsureProcessServices(s);
      engine::GameObject& canvas = scenes::kit::Canvas("MenuCanvas");
      engine::Transform& root = canvas.transform();
      using scenes::kit::Vec2;
      using namespace scenes::kit::palette;
      scenes::RewardPanels* p = &panels_;
      scenes::kit::Button(root, "OpenWheelButton", "Wheel", Vec2(0, 1), Vec2(140, -60),
                          Vec2(220, 80), kButton, [p] { p->spin->OpenSpinPanel(); });
      scenes::kit::Button(root, "OpenDailyButton", "Daily", Vec2(0, 1), Vec2(380, -60),
                          Vec2(220, 80), kButtonAlt, [p] { p->dailyPanel->SetActive(true); });
      panels_ = scenes::BuildRewardPanels(root);
    });
  }
  ~RewardScene() {
    network_.reset();
    engine::AdNetworks::Uninstall();
    engine::Prefs::Use(nullptr);
    engine::Application::ResetToDefaults();
  }

  testing_support::Harness& harness() { return h_; }
  // Steps frames of `step` seconds until pred holds or `seconds` passed: the long waits (a
  // turning wheel, a video's countdown) in few frames, so drawing tests stay quick.
  bool Await(const std::function<bool()>& pred, double seconds, double step = 0.25) {
    for (double t = 0; t < seconds; t += step) {
      if (pred()) return true;
      h_.Frame(step);
    }
    return pred();
  }
  engine::LocalAdNetwork& network() { return *network_; }
  scenes::RewardPanels& panels() { return panels_; }

 private:
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
  testing_support::Harness h_;
  std::unique_ptr<engine::LocalAdNetwork> network_;
  scenes::RewardPanels panels_;
};

}  // namespace rewards_test
