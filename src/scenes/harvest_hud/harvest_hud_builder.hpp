// The layouts of the harvest mode's HUD views, built in code: every view with its buttons,
// texts and templates, laid out for a 1280x720 canvas (anchored, so other sizes work), each
// view left inactive for the HUD manager to show.
#pragma once

#include <vector>

#include "harvest/core/hud.hpp"
#include "harvest/flow/game_config.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {
class CollectibleSlotView;
class GameMenuHudView;
class GameOverHudView;
class GamePlayHudView;
class LevelCompleteHudView;
class NotEnoughCashHudView;
class FieldsRegrownHudView;
class PlayersHudView;
class SettingsHudView;
class ShopHudView;
class SplashScreenHudView;
}  // namespace Game::UI::Hud

namespace Scenes::HarvestHud {

// Where the menu camera and the garage preview stand, in canvas units from the screen centre:
// far above the field, so the preview camera sees only the vehicle on show.
inline constexpr float kPreviewStageHeight = 20000.0f;

struct HarvestHudLayout {
  Game::UI::Hud::GamePlayHudView* gamePlay = nullptr;
  Game::UI::Hud::GameMenuHudView* gameMenu = nullptr;
  Game::UI::Hud::PlayersHudView* players = nullptr;
  Game::UI::Hud::ShopHudView* shop = nullptr;
  Game::UI::Hud::SettingsHudView* settings = nullptr;
  Game::UI::Hud::LevelCompleteHudView* levelComplete = nullptr;
  Game::UI::Hud::GameOverHudView* gameOver = nullptr;
  Game::UI::Hud::NotEnoughCashHudView* notEnoughCash = nullptr;
  Game::UI::Hud::FieldsRegrownHudView* fieldsRegrown = nullptr;
  Game::UI::Hud::SplashScreenHudView* splash = nullptr;
  // HarvestGameManager's TutorialPanel: tells the player to swipe; inactive, lets swipes through.
  engine::GameObject* tutorialPanel = nullptr;
  // How far the tutorial card reaches up from the bottom, in canvas units.
  float tutorialTop = 0;
  // The level-complete HUD's home button: its action is the scene's to bind.
  engine::ui::Button* levelCompleteHomeButton = nullptr;
  // The ad controller's status line (AdsController::_adsDebugText); inactive.
  engine::ui::Text* adsDebugText = nullptr;
  // Every view, in the order the HUD manager searches them (GameView::Huds).
  std::vector<Game::UI::Hud::BaseHud*> huds;
};

// Builds every view under `canvas` (a screen-space canvas's transform). Sibling order fixes
// what covers what: gameplay bar, tutorial panel, menu, garage, shop, settings, level complete,
// game over, not-enough-cash notice, splash on top.
HarvestHudLayout BuildHarvestHuds(engine::Transform& canvas);

// The crop entry (icon and name) the garage slots and the upgrade popup list; its root has a
// CollectibleSlotView and a rectangle of kCollectibleSlotWidth x kCollectibleSlotHeight.
engine::Prefab CollectibleSlotPrefab();
inline constexpr float kCollectibleSlotWidth = 170.0f;
inline constexpr float kCollectibleSlotHeight = 26.0f;

// One vehicle slot of the garage list; its root has a PlayerSlotView.
engine::Prefab PlayerSlotPrefab();
inline constexpr float kPlayerSlotHeight = 210.0f;

// The sprites the layouts use: the game's painted ones when registered ("CashIcon", "AdsIcon",
// ...), otherwise simple shapes painted here. Registers the shapes on first use.
const engine::Sprite* HudSprite(const char* name);

// Registers the side-view icon of a vehicle under the name its configuration asks for, painted
// from its kind and colours, unless a sprite of that name exists already.
void RegisterVehicleIcon(const Game::Config::PlayerConfig& vehicle);

}  // namespace Scenes::HarvestHud
