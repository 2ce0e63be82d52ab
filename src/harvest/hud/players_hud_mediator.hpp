// The vehicle garage: a scrolling list of every configured vehicle, a spinning preview of the
// clicked one, and buying, upgrading and selecting with the harvest mode's cash. The menu HUD
// opens it on top of itself and closes it with itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"

namespace Game::UI::Hud {

class PlayersHudView;

class PlayersHudMediator : public Core::UI::Mediator<PlayersHudView> {
 public:
  static constexpr float _playerRotationSpeedNominal = -15.0f;
  static constexpr const char* _wordBuy = "Buy";
  static constexpr const char* _wordUpgrade = "Upgrade";
  static constexpr const char* _cashIconString = "<sprite=\"CashIcon\" index=0>";

  PlayersHudMediator();
  ~PlayersHudMediator() override;

  // The spin of the preview in degrees per second.
  float PlayerRotationSpeed() const { return _playerRotationSpeed; }
  int32_t ClickedModelIndex() const { return _clickedModelIndex; }

  // The list is made again on the new view with the same vehicle clicked and the same spin.
  void Rehome(IHud* view, bool shown) override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  using PlayerModel = Level::Player::PlayerModel;

  void InsantiateSlots();
  PlayerModel& CreateModel(int32_t index);
  void UpdateModel(PlayerModel& result);
  void SetContainerSize();
  void SetContainerPosition();
  // Height of the first slot's rectangle.
  float SlotHeight() const;
  void SelectSlot(PlayerModel& selectedModel);
  void ClickSlot(PlayerModel& clickedModel);
  void UpdateButtons();
  void OnTick();
  void OnBuyButtonClick();
  void OnUpgradeButtonClick();
  void OnSelectButtonClick();

  Config::GameConfig* _config = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;
  Core::Timer* _timer = nullptr;
  std::vector<std::unique_ptr<PlayerModel>> _models;
  int32_t _clickedModelIndex = -1;
  PlayerModel* _clickedModel = nullptr;
  int32_t _selectedSlotIndex = 0;
  float _playerRotationSpeed = 0;

 public:
  using Injections =
      Injection::Fields<&PlayersHudMediator::_config, &PlayersHudMediator::_hudManager,
                        &PlayersHudMediator::_gameManager, &PlayersHudMediator::_timer>;
};

}  // namespace Game::UI::Hud
