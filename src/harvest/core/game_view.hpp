// The component that anchors the harvest scene's objects on the entry object; the HUD manager
// finds the HUD views through it.
#pragma once

#include <vector>

#include "harvest/core/hud.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TouchManager;
class CameraController;
class AdsController;
class HarvestGameManager;
namespace engine {
class ParticleSystem;
}

namespace Game::UI {

class GameView : public engine::Behaviour {
 public:
  // Set by the scene: the views the HUD manager chooses from, in search order.
  std::vector<engine::Ref<Hud::BaseHud>> Huds;
  // The swipe surface, enabled only while a level is played.
  ::TouchManager* TouchManager = nullptr;
  // The rig that follows the vehicle.
  ::CameraController* CameraController = nullptr;
  // Played when a level is complete.
  engine::ParticleSystem* Particles = nullptr;
  // The rewarded videos of the harvest mode; none when the scene has no ad controller.
  ::AdsController* AdsController = nullptr;
  // The level templates and the scene's buttons.
  ::HarvestGameManager* _manager = nullptr;

  // The entries of Huds in order; a view that has been destroyed reads as none.
  std::vector<Hud::IHud*> AllHuds() const;
};

}  // namespace Game::UI
