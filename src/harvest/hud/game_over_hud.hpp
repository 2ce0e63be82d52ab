// The game-over HUD: one of two inline sprites at random and a button that replays the level.
#pragma once

#include <array>
#include <cstdint>

#include "harvest/core/game_view.hpp"
#include "harvest/core/hud.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class GameOverHudView : public BaseHud {
 public:
  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  // The text becomes the inline sprite tag of sprite `index`.
  void SetLvlCompleteText(int32_t index);

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::ui::Text> _lvlCompleteText;
};

class GameOverHudMediator : public Core::UI::Mediator<GameOverHudView> {
 public:
  GameOverHudMediator();
  ~GameOverHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnCloseButtonClick();

  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;
  GameView* _gameView = nullptr;
  Config::GameConfig* _config = nullptr;
  // Sprite numbers in the sprite sheet of the view's text.
  std::array<int32_t, 2> _sprites;
  int32_t _sprite = -1;

 public:
  using Injections =
      Injection::Fields<&GameOverHudMediator::_gameManager, &GameOverHudMediator::_gameStateManager,
                        &GameOverHudMediator::_gameView, &GameOverHudMediator::_config>;
};

}  // namespace Game::UI::Hud
