// The harvest mode's game flow: the game-state machine and its six states (initialise, load
// level, play, menu, level complete, game over). Each state is made once per start-up and
// entered again by type.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "harvest/core/game_view.hpp"
#include "harvest/core/graveyard.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/state.hpp"
#include "harvest/core/state_manager.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/level/module.hpp"
#include "platform/core/component.hpp"

namespace Game::Level {
class LevelView;
namespace Player {
class PlayerController;
}
}  // namespace Game::Level

namespace Game::States {

class GameState : public Core::State {};

class GameStateManager : public Core::StateManager<GameState> {};

class GameInitializeState : public GameState {
 public:
  void Initialize() override;
  void Dispose() override {}

 private:
  GameStateManager* _gameStateManager = nullptr;
  Injection::Context* _context = nullptr;

 public:
  using Injections =
      Injection::Fields<&GameInitializeState::_gameStateManager, &GameInitializeState::_context>;
};

class GameLoadLevelState : public GameState {
 public:
  void Initialize() override;
  void Dispose() override {}

  // The level index the last entry loaded (the "Level" key, not yet wrapped to the layouts).
  int32_t LoadedLevel() const { return _lvl; }

 private:
  // The modal notice with these words.
  void ShowNotice(const std::string& title, const std::string& message);

  UI::GameView* _gameView = nullptr;
  Config::GameConfig* _config = nullptr;
  GameStateManager* _gameStateManager = nullptr;
  Injection::Context* _context = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  int32_t _lvl = 0;

 public:
  using Injections =
      Injection::Fields<&GameLoadLevelState::_gameView, &GameLoadLevelState::_config,
                        &GameLoadLevelState::_gameStateManager, &GameLoadLevelState::_context,
                        &GameLoadLevelState::_hudManager>;
};

class GamePlayState : public GameState {
 public:
  GamePlayState();
  ~GamePlayState() override;

  void Initialize() override;
  void Dispose() override;

  // The game manager of the last entry; it stays valid after the state is left, for the states
  // that follow (they destroy the vehicle's view), until the next entry replaces it.
  GameManager* CurrentGameManager() const { return _gameManager.get(); }
  const std::vector<std::unique_ptr<Level::Module<>>>& LevelModules() const {
    return _levelModules;
  }

 protected:
  virtual void InitLevelModules();

  // T is the module class, T1 the view class it works on, found on component's object.
  template <typename T, typename T1>
  void AddModule(engine::Component& component);

 private:
  Injection::Context* _context = nullptr;
  Config::GameConfig* _config = nullptr;
  Level::LevelView* _levelView = nullptr;
  UI::GameView* _gameView = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  Injection::Injector* _injector = nullptr;
  std::shared_ptr<GameManager> _gameManager;
  std::vector<std::unique_ptr<Level::Module<>>> _levelModules;
  // The vehicle of the last entry. Kept past the state's exit because the state that follows
  // reaches its view through the game manager.
  std::unique_ptr<Level::Player::PlayerController> _player;
  // The play can end from a module's own tick or a vehicle's handler, so what the exit lets go
  // of is freed in a later frame.
  Core::Graveyard<Level::Module<>> _retiredModules;
  Core::Graveyard<Level::Player::PlayerController> _retiredPlayers;
  std::shared_ptr<GameManager> _previousGameManager;

 public:
  using Injections = Injection::Fields<&GamePlayState::_context, &GamePlayState::_config,
                                       &GamePlayState::_levelView, &GamePlayState::_gameView,
                                       &GamePlayState::_hudManager, &GamePlayState::_injector>;
};

class GameMenuState : public GameState {
 public:
  void Initialize() override;
  void Dispose() override;

 private:
  UI::GameView* _gameView = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;

 public:
  using Injections = Injection::Fields<&GameMenuState::_gameView, &GameMenuState::_hudManager,
                                       &GameMenuState::_gameManager>;
};

class GameLevelCompleteState : public GameState {
 public:
  void Initialize() override;
  void Dispose() override;

 private:
  static constexpr float _delayParticles = 1.5f;

  Managers::HudManager* _hudManager = nullptr;
  UI::GameView* _gameView = nullptr;
  GameManager* _gameManager = nullptr;
  float _progress = 0.0f;
  uint64_t _tween = 0;

 public:
  using Injections =
      Injection::Fields<&GameLevelCompleteState::_hudManager, &GameLevelCompleteState::_gameView,
                        &GameLevelCompleteState::_gameManager>;
};

class GameOverState : public GameState {
 public:
  void Initialize() override;
  void Dispose() override;

 private:
  static constexpr float _delay = 2.0f;

  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;
  float _progress = 0.0f;
  uint64_t _tween = 0;

 public:
  using Injections = Injection::Fields<&GameOverState::_hudManager, &GameOverState::_gameManager>;
};

}  // namespace Game::States
