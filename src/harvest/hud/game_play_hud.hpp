// The bar shown while a level is played: level number, cash, and the settings, menu and shop
// buttons.
#pragma once

#include <string>

#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

// Shows the running game model as text and turns three button clicks into HUD or state changes.
// The view redraws its texts in OnModelChanged; the mediator binds the model in Show before it
// wires the buttons, and unwires them in Hide. Settings and shop open as additional HUDs, while
// the menu button switches the game state instead.
class GamePlayHudView : public BaseHudWithModel<Domain::GameModel> {
 public:
  // The trailing space separates the word from the number appended to it, so a stored level of 3
  // reads "Level 3".
  static constexpr const char* _levelWord = "Level ";

  engine::ui::Button* SettingsButton() const { return _settingsButton.get(); }
  engine::ui::Button* MenuButton() const { return _menuButton.get(); }
  engine::ui::Button* ShopButton() const { return _shopButton.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Text> _lvlText;
  engine::Ref<engine::ui::Text> _cashText;
  engine::Ref<engine::ui::Text> _levelCashText;
  engine::Ref<engine::ui::Button> _settingsButton;
  engine::Ref<engine::ui::Button> _menuButton;
  engine::Ref<engine::ui::Button> _shopButton;

 protected:
  void OnModelChanged(Domain::GameModel& model) override;
};

class GamePlayHudMediator : public Core::UI::Mediator<GamePlayHudView> {
 public:
  ~GamePlayHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnSettingsButtonClick();
  void OnMenuButtonClick();
  void OnShopButtonClick();

  // These pointers stay null until Injections has filled them; Show and the click handlers use
  // them unchecked, so injection has to come first.
  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;

 public:
  using Injections =
      Injection::Fields<&GamePlayHudMediator::_hudManager, &GamePlayHudMediator::_gameManager,
                        &GamePlayHudMediator::_gameStateManager>;
};

}  // namespace Game::UI::Hud
