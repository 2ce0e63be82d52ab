// The game-over HUD: a random one of two inline sprites, and a replay of the same level.
#include "harvest/hud/game_over_hud.hpp"

#include <string>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/button_wiring.hpp"
#include "platform/core/random.hpp"

namespace Game::UI::Hud {

void GameOverHudView::SetLvlCompleteText(int32_t index) {
  if (auto* text = _lvlCompleteText.get()) {
    text->SetText("<sprite index=" + std::to_string(index) + ">");
  }
}

GameOverHudMediator::GameOverHudMediator() : _sprites{10, 15} {}

GameOverHudMediator::~GameOverHudMediator() = default;

void GameOverHudMediator::Show() {
  // Drawn once a showing: a view built again for a turned window shows the same one.
  if (_sprite < 0) {
    const int index = engine::Random::Range(0, static_cast<int>(_sprites.size()));
    _sprite = _sprites[static_cast<std::size_t>(index)];
  }
  View()->SetLvlCompleteText(_sprite);
  Wire(View()->_closeButton, this, [this] { OnCloseButtonClick(); });
}

void GameOverHudMediator::Hide() { Unwire(View()->_closeButton, this); }

void GameOverHudMediator::OnCloseButtonClick() {
  // The load-level state spawns the level of the unchanged "Level" key again.
  _gameStateManager->SwitchToState<States::GameLoadLevelState>();
}

}  // namespace Game::UI::Hud
