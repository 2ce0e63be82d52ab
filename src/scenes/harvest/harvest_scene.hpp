// The harvest scene (build index 5): the entry object with the framework's components, the
// camera rig, light, particles, the swipe surface, the popup layer and pools, the pause and
// tutorial panels, and one level template per shipped layout.
//
// Objects a driver of the scene (the bot, tests) looks for:
//   "Game"          the entry object: GameStartBehaviour, GameView, HarvestGameManager, ...
//   "SwipeSurface"  the full-screen TouchManager under the "InputCanvas"
//   "HudCanvas"     the canvas the HUD views are built under; the level-complete HUD's close
//                   button is LevelCompleteHudView::CloseButton() of the view in GameView::Huds
#pragma once

#include <vector>

#include "harvest/flow/game_config.hpp"
#include "harvest/level/layout.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"

namespace Game {
class GameManager;
}
namespace Game::UI {
class GameView;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace scenes {

void BuildHarvestScene(engine::Scene& scene);

namespace harvest {

// For drivers of the running scene. The game manager of the play (its Player's Transform() is
// the vehicle; Model the saved model), none before start-up has finished or without the scene.
Game::GameManager* CurrentGameManager();
// The full-screen swipe surface; swipes on it reach the vehicle only while a level is played.
engine::ui::RectTransform* SwipeSurface();
// The level-complete HUD's close button while that HUD is shown; none otherwise.
engine::ui::Button* LevelCompleteCloseButton();

// The level template of one layout; `config` gives the plant colours of its crops.
engine::Prefab LevelPrefab(const Game::Level::Layout& layout,
                           const Game::Config::GameConfig& config);

// The shipped layouts, read once per process (they never change while it runs).
const std::vector<Game::Level::Layout>& ShippedLayouts(const Game::Config::GameConfig& config);

// The scene with a custom list of layouts and, for tests, no shipped content read.
void BuildHarvestScene(engine::Scene& scene, const std::vector<Game::Level::Layout>& layouts);

}  // namespace harvest

}  // namespace scenes
