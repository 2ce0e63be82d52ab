// Start-up of the harvest scene and the forwarding of the frame loop to the mode's timer.
#include "harvest/flow/game_start_behaviour.hpp"

#include "harvest/core/hud_manager.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/level/player.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"

namespace Game {

GameStartBehaviour::~GameStartBehaviour() = default;

void GameStartBehaviour::Start() { StartUp(); }

void GameStartBehaviour::StartUp() {
  _timer = std::make_unique<Core::Timer>();

  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  engine::Application::SetVSync(false);
  engine::Application::SetRunInBackground(true);

  _context = std::make_unique<Injection::Context>();

  _injector = std::make_unique<Injection::Injector>(*_context);
  _stateManager = std::make_unique<States::GameStateManager>();
  _hudManager = std::make_unique<Managers::HudManager>();
  _context->Install(*_injector, *_stateManager, *_hudManager);

  Injection::Classes::Register<GameStartBehaviour>();
  for (const auto& component : gameObject().components()) _context->Install(*component);

  _context->Install(*_timer);

  _context->ApplyInstall();

  _context->Get<States::GameStateManager>().SwitchToState<States::GameInitializeState>();

  _published = _context.get();
}

void GameStartBehaviour::TearDown() {
  _published = nullptr;
  if (_context) {
    if (_context->Has(Core::TypeOf<States::GameStateManager>())) {
      _context->Get<States::GameStateManager>().Dispose();
    }
    // Play leaves its vehicle standing for the state that follows; none follows now.
    if (_context->Has(Core::TypeOf<GameManager>())) {
      Level::Player::PlayerController* player = _context->Get<GameManager>().Player;
      if (Level::Player::PlayerView* view = player != nullptr ? player->LiveView() : nullptr) {
        if (!view->gameObject().isDestroying()) engine::Destroy(view->gameObject());
      }
    }
    _context->Dispose();
  }
  _context.reset();
  _stateManager.reset();
  _hudManager.reset();
  _injector.reset();
}

void GameStartBehaviour::Reload() {
  TearDown();
  StartUp();
}

void GameStartBehaviour::Update() {
  if (_timer) _timer->Update();
}

void GameStartBehaviour::LateUpdate() {
  if (_timer) _timer->LateUpdate();
}

void GameStartBehaviour::FixedUpdate() {
  if (_timer) _timer->FixedUpdate();
}

void GameStartBehaviour::OnDestroy() {
  // The scene is going: its objects are freed with it, so nothing is disposed against them.
  _published = nullptr;
}

}  // namespace Game
