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

namespace Game::UI {
class GameView;
}

namespace scenes {

void BuildHarvestScene(engine::Scene& scene);

namespace harvest {

// The level template of one layout; `config` gives the plant colours of its crops.
engine::Prefab LevelPrefab(const Game::Level::Layout& layout,
                           const Game::Config::GameConfig& config);

// The shipped layouts, read once per process (they never change while it runs).
const std::vector<Game::Level::Layout>& ShippedLayouts(const Game::Config::GameConfig& config);

// The scene with a custom list of layouts and, for tests, no shipped content read.
void BuildHarvestScene(engine::Scene& scene, const std::vector<Game::Level::Layout>& layouts);

}  // namespace harvest

}  // namespace scenes
