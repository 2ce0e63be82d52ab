// The six game states of the harvest mode.
#include "harvest/flow/game_states.hpp"

#include "harvest/flow/harvest_game_manager.hpp"
#include "harvest/hud/fields_regrown_hud.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/splash_screen_hud.hpp"
#include "harvest/level/camera_controller.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/notification_popup.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/player_states.hpp"
#include "harvest/level/touch_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/tween.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/particle_system.hpp"

namespace Game::States {

namespace {

constexpr const char* kLevelKey = "Level";
constexpr const char* kLevelTag = "Level";
constexpr const char* kFinishedKey = "TutorialFinished";

// The object tagged "Level" in the spawned layout; the scene-wide search only when the layout
// holds none, so a layout left over in a scene about to be reloaded is never taken instead.
engine::GameObject* FindLevel(engine::GameObject& spawned) {
  // The root is taken even when inactive; objects below it must be active in the hierarchy.
  if (spawned.CompareTag(kLevelTag)) return &spawned;
  // Depth-first walk with its own stack. The last child pushed is looked at first, so of two
  // tagged siblings the later one wins.
  std::vector<engine::Transform*> open{&spawned.transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject().CompareTag(kLevelTag) && t->gameObject().activeInHierarchy()) {
      return &t->gameObject();
    }
    for (engine::Transform* child : t->children()) open.push_back(child);
  }
  return engine::FindWithTag(kLevelTag);
}

// Does nothing when there is no manager, no vehicle or no live view. Only the view's object is
// destroyed; the controller still belongs to GamePlayState.
void DestroyVehicle(GameManager* gameManager) {
  if (gameManager == nullptr || gameManager->Player == nullptr) return;
  if (Level::Player::PlayerView* view = gameManager->Player->LiveView()) {
    engine::Destroy(view->gameObject());
  }
}

}  // namespace

void GameInitializeState::Initialize() {
  std::shared_ptr<Config::GameConfig> config = Config::GameConfig::Load();
  if (_context->Has(Core::TypeOf<Level::Player::PlayerPrefabs>())) {
    // The prefabs go into the config before it is installed, so whoever receives it gets it
    // filled.
    _context->Get<Level::Player::PlayerPrefabs>().Fill(*config);
  }
  // This must precede the switch, because GameLoadLevelState has the config injected and uses it
  // on entry.
  _context->Install(config);
  _context->ApplyInstall();
  _gameStateManager->SwitchToState<GameLoadLevelState>();
}

void GameLoadLevelState::Initialize() {
  _hudManager->ShowAdditional<UI::Hud::SplashScreenHudMediator>();
  // A stored level no play reaches (edited, damaged, or from a build with more layouts) plays
  // the nearest level that exists instead of a field that can never be finished.
  const int32_t stored = engine::Prefs::GetInt(kLevelKey, 0);
  _lvl = _gameView->_manager->PlayableLevel(stored);
  if (_lvl != stored) {
    engine::Log::Warningf("Stored {} = {} is beyond the levels; playing level {}", kLevelKey,
                          stored, _lvl);
    engine::Prefs::SetInt(kLevelKey, _lvl);
  }
  engine::GameObject& spawned = _gameView->_manager->Spawn(_lvl);
  engine::GameObject* level = FindLevel(spawned);
  Level::LevelView* view = level != nullptr ? level->GetComponent<Level::LevelView>() : nullptr;
  if (view == nullptr) throw std::logic_error("the spawned layout has no LevelView tagged Level");
  if (auto* tiles =
          view->gameObject().GetComponent<Level::Collectibles::CollectiblesModuleView>()) {
    tiles->BindCrops(*_config);
  }
  _context->Install(*view);
  _gameStateManager->SwitchToState<GamePlayState>();
  // Once per round, the first field grown back tells why its crops are tougher.
  const int32_t tier = _gameView->_manager->Tier(_lvl);
  if (tier > engine::Prefs::GetInt(HarvestGameManager::kTierSeenKey, 0)) {
    engine::Prefs::SetInt(HarvestGameManager::kTierSeenKey, tier);
    ShowNotice(UI::Hud::FieldsRegrownHudView::kTitle, UI::Hud::FieldsRegrownHudView::kMessage);
  } else if (tier == 0 && !view->_notice.empty() &&
             _lvl > engine::Prefs::GetInt(HarvestGameManager::kNoticeSeenKey, -1)) {
    // What a layout brings that is new is told the first time it is played, once.
    engine::Prefs::SetInt(HarvestGameManager::kNoticeSeenKey, _lvl);
    ShowNotice(UI::Hud::FieldsRegrownHudView::kNewTitle, view->_notice);
  }
}

void GameLoadLevelState::ShowNotice(const std::string& title, const std::string& message) {
  if (auto* notice = engine::FindObjectOfType<UI::Hud::FieldsRegrownHudView>(true))
    notice->SetWords(title, message);
  _hudManager->ShowAdditional<UI::Hud::FieldsRegrownHudMediator>();
}

GamePlayState::GamePlayState() = default;
GamePlayState::~GamePlayState() = default;

void GamePlayState::Initialize() {
  _previousGameManager = std::move(_gameManager);
  _gameManager = std::make_shared<GameManager>(*_config);
  if (_previousGameManager) {
    // Back from the garage in the same level: the level's cash lives in memory until the level
    // is banked, and a plain visit saves nothing.
    _gameManager->Model.CashLvl = _previousGameManager->Model.CashLvl;
  }
  _context->Install(_gameManager);

  const int32_t index = _gameManager->Model.ValidSelectedPlayer(*_config);

  const Config::PlayerConfig& playerConfig = *_config->PlayersMap().at(index);
  _retiredPlayers.Bury(std::move(_player));
  _player = std::make_unique<Level::Player::PlayerController>(
      playerConfig, _levelView->PlayerPosition(), _gameManager->Model, *_context);
  _gameManager->Player = _player.get();
  _player->SlideCounter = &_levelView->_moves;

  _gameView->CameraController->Player = &_player->Transform();
  _gameView->CameraController->SetBoard(_levelView->_boardMin, _levelView->_boardMax);
  _gameView->CameraController->SetEnabled(true);
  _gameView->TouchManager->SetEnabled(true);

  InitLevelModules();

  _player->SwitchToState(std::make_unique<Level::Player::PlayerStates::PlayerIdleState>());

  _hudManager->ShowAdditional<UI::Hud::GamePlayHudMediator>();
}

void GamePlayState::InitLevelModules() {
  AddModule<Level::Collectibles::CollectiblesModule, Level::Collectibles::CollectiblesModuleView>(
      *_levelView);
  AddModule<Level::PickUpItem::PickUpItemModule, Level::PickUpItem::PickUpItemModuleView>(
      *_gameView);
  AddModule<Level::NotificationPopup::NotificationPopupModule,
            Level::NotificationPopup::NotificationPopupModuleView>(*_gameView);
}

template <typename T, typename T1>
void GamePlayState::AddModule(engine::Component& component) {
  T1* view = component.gameObject().GetComponent<T1>();
  if (view == nullptr) throw std::logic_error("a level module's view is missing from the scene");
  auto module = std::make_unique<T>(*view);
  T& added = *module;
  // The list takes ownership before the module is set up. The reference stays good when the vector
  // grows, since only the pointers move.
  _levelModules.push_back(std::move(module));
  // Injection fills the module's fields, so it has to come before Initialize, which may use them.
  _injector->Inject(&added);
  added.Initialize();
}

void GamePlayState::Dispose() {
  // The next entry passes the view's PlayerPosition to the new vehicle, so play resumes where this
  // one stopped. The controller and its view are left in place for the following state.
  _levelView->SetPlayerPosition(_player->Transform());
  _player->Dispose();
  // Every module is disposed before the first is handed over for later freeing. The clear below
  // then drops the emptied pointers, so the next entry starts with no modules.
  for (auto& module : _levelModules) module->Dispose();
  for (auto& module : _levelModules) _retiredModules.Bury(std::move(module));
  _levelModules.clear();
  _hudManager->HideAdditional<UI::Hud::GamePlayHudMediator>();
  _gameView->TouchManager->SetEnabled(false);
}

void GameMenuState::Initialize() {
  // The pick-ups still lying when play was left count as picked up: a trip to the garage must
  // not cost the player the level's cash.
  Domain::GameModel& model = _gameManager->Model;
  model.AddCashLvl(model.CashLvlLost);
  model.CashLvlLost = 0;
  _hudManager->ShowSingle<UI::Hud::GameMenuHudMediator>();
}

void GameMenuState::Dispose() {
  DestroyVehicle(_gameManager);
  _hudManager->HideSingle();
}

void GameLevelCompleteState::Initialize() {
  Domain::GameModel& model = _gameManager->Model;
  // The win is banked the moment it is reached: whatever is pressed next, or if the game is
  // closed on the level-complete screen, the cash and the next field are kept, and once.
  _gameManager->WonCash = model.CashLvl;
  model.AddCash(model.CashLvl);
  model.CashLvl = 0;
  const int32_t stored = engine::Prefs::GetInt(kLevelKey, 0);
  engine::Prefs::SetInt(kLevelKey, _gameView->_manager != nullptr
                                       ? _gameView->_manager->NextLevel(stored)
                                       : Domain::SaturatingAdd(stored, 1));
  // A finished level of either mode opens the main menu's features.
  engine::Prefs::SetInt(kFinishedKey, 1);
  const int32_t level = model.Level;
  model.Level = level + 1 < engine::Engine::Current().sceneCount() ? level + 1 : 1;
  model.Save();
  // A level end is where the saves go from the write-ahead log into the store file.
  engine::Prefs::Checkpoint();
  if (_gameView->Particles != nullptr) _gameView->Particles->Play();
  _progress = 0.0f;
  engine::Tween& delay =
      engine::Tweens::To([this] { return _progress; }, [this](float v) { _progress = v; },
                         _delayParticles, _delayParticles);
  delay.SetLink(*_gameView).OnComplete([this] {
    _hudManager->ShowAdditional<UI::Hud::LevelCompleteHudMediator>();
  });
  _tween = delay.id();
}

void GameLevelCompleteState::Dispose() {
  // Leaving early must stop the timer, or its callback would open the HUD after the state has
  // ended.
  engine::Tweens::Kill(_tween);
  _hudManager->HideAdditional<UI::Hud::LevelCompleteHudMediator>();
  DestroyVehicle(_gameManager);
}

void GameOverState::Initialize() {
  _progress = 0.0f;
  engine::Tween& delay = engine::Tweens::To([this] { return _progress; },
                                            [this](float v) { _progress = v; }, _delay, _delay);
  // Without a manager the delay still runs, and then the kill in Dispose is what ends it early.
  if (HarvestGameManager* manager = HarvestGameManager::Instance.get()) delay.SetLink(*manager);
  delay.OnComplete([this] { _hudManager->ShowAdditional<UI::Hud::GameOverHudMediator>(); });
  _tween = delay.id();
}

void GameOverState::Dispose() {
  // Killed before the HUD is hidden, so the callback cannot show it again.
  engine::Tweens::Kill(_tween);
  _hudManager->HideAdditional<UI::Hud::GameOverHudMediator>();
  DestroyVehicle(_gameManager);
}

}  // namespace Game::States
