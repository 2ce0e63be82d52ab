// The gameplay bar: draws the level number, the level's cash and the cash, and opens the
// settings, the menu and the shop.
#include "harvest/hud/game_play_hud.hpp"

#include <string>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/button_wiring.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "platform/prefs/prefs.hpp"

namespace Game::UI::Hud {

void GamePlayHudView::OnModelChanged(Domain::GameModel& model) {
  // The number follows the "Level" key, not the model's Level.
  if (auto* lvl = _lvlText.get()) {
    // Stored from 0, read from 1, as the mode screen counts.
    lvl->SetText(_levelWord + std::to_string(int64_t{engine::Prefs::GetInt("Level", 0)} + 1));
  }
  if (auto* levelCash = _levelCashText.get()) {
    levelCash->SetText("Level Cash:" + std::to_string(model.CashLvl));
  }
  if (auto* cash = _cashText.get()) cash->SetText(std::to_string(model.Cash));
}

GamePlayHudMediator::~GamePlayHudMediator() = default;

void GamePlayHudMediator::Show() {
  GamePlayHudView& view = *View();
  view.Model(&_gameManager->Model);
  Wire(view._settingsButton, this, [this] { OnSettingsButtonClick(); });
  Wire(view._menuButton, this, [this] { OnMenuButtonClick(); });
  Wire(view._shopButton, this, [this] { OnShopButtonClick(); });
}

void GamePlayHudMediator::Hide() {
  GamePlayHudView& view = *View();
  Unwire(view._settingsButton, this);
  Unwire(view._menuButton, this);
  Unwire(view._shopButton, this);
}

void GamePlayHudMediator::OnSettingsButtonClick() {
  _hudManager->ShowAdditional<SettingsHudMediator>();
}

void GamePlayHudMediator::OnMenuButtonClick() {
  _gameStateManager->SwitchToState<States::GameMenuState>();
}

void GamePlayHudMediator::OnShopButtonClick() { _hudManager->ShowAdditional<ShopHudMediator>(); }

}  // namespace Game::UI::Hud
