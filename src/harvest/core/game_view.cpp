// The game view's HUD list.
#include "harvest/core/game_view.hpp"

namespace Game::UI {

std::vector<Hud::IHud*> GameView::AllHuds() const {
  std::vector<Hud::IHud*> huds;
  huds.reserve(Huds.size());
  for (const auto& hud : Huds) huds.push_back(hud.get());
  return huds;
}

}  // namespace Game::UI
