// The component that anchors the harvest scene's objects on the entry object; the HUD manager
// finds the HUD views through it.
#pragma once

#include <vector>

#include "harvest/core/hud.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace Game::UI {

class GameView : public engine::Behaviour {
 public:
  // Set by the scene: the views the HUD manager chooses from, in search order.
  std::vector<engine::Ref<Hud::BaseHud>> Huds;

  // The entries of Huds in order; a view that has been destroyed reads as none.
  std::vector<Hud::IHud*> AllHuds() const;
};

}  // namespace Game::UI
