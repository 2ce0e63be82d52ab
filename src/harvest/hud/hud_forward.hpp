// Names the HUDs need from the harvest flow and level without pulling in their headers: the
// mediators keep pointers to these and only their bodies need the full classes.
#pragma once

namespace Game::States {
class GameStateManager;
}  // namespace Game::States

namespace Game::Level::Player {
class PlayerController;
class PlayerModel;
class PlayerView;
}  // namespace Game::Level::Player

class AdsController;
