// Routing the back key and gating the arrow keys by the screen on top.
#include "harvest/flow/harvest_keys.hpp"

#include "harvest/core/hud_manager.hpp"
#include "harvest/flow/game_start_behaviour.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/ads/placements.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"

namespace Game {

// Finds the top-most screen by testing the layers in stacking order: ad, additional HUDs, pause
// panel, single HUD. Update() acts on the first layer that takes Escape and returns, so one press
// closes one screen, while PlayCovered() only asks whether a layer is up. Both look up the manager
// and the start-up component on their own object.
bool HarvestKeys::FullScreenAdOnScreen() {
  if (engine::AdNetworks::HasUnits() && engine::AdNetworks::Units().showing()) return true;
  return engine::AdNetworks::HasPlacements() && engine::AdNetworks::Placements().isShowing();
}

bool HarvestKeys::PlayCovered() const {
  if (FullScreenAdOnScreen() || _adSeenLastFrame) return true;
  const auto* manager = GetComponent<HarvestGameManager>();
  if (manager != nullptr && manager->PausePanel && manager->PausePanel->activeInHierarchy()) {
    return true;
  }
  const auto* entry = GetComponent<GameStartBehaviour>();
  Injection::Context* context = entry != nullptr ? entry->Context() : nullptr;
  // Without a context there is no HUD to ask, and play counts as uncovered.
  return context != nullptr && context->Get<Managers::HudManager>().ModalShown();
}

void HarvestKeys::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (FullScreenAdOnScreen() || _adSeenLastFrame) return;
  auto* manager = GetComponent<HarvestGameManager>();
  auto* entry = GetComponent<GameStartBehaviour>();
  Injection::Context* context = entry != nullptr ? entry->Context() : nullptr;
  if (context == nullptr) return;
  auto& huds = context->Get<Managers::HudManager>();
  // The additional HUDs stand above the pause panel, the pause panel above the single HUD.
  for (const auto& hud : huds.AdditionalHuds()) {
    // A shown HUD that is not modal is passed over, so it does not keep Escape from the pause
    // panel below.
    if (hud && hud->IsShown() && hud->IsModal()) {
      huds.Back();
      return;
    }
  }
  if (manager != nullptr && manager->PausePanel && manager->PausePanel->activeInHierarchy()) {
    manager->Resume();
    return;
  }
  if (huds.Back()) return;
  auto& states = context->Get<States::GameStateManager>();
  // The cast also yields null for a null current state, so Escape pauses only while the play state
  // is current.
  if (manager != nullptr && dynamic_cast<States::GamePlayState*>(states.Current()) != nullptr) {
    manager->pause();
  }
}

// Stored after Update() has read the old value, so a press in the frame after an ad was last seen
// is still ignored.
void HarvestKeys::LateUpdate() { _adSeenLastFrame = FullScreenAdOnScreen(); }

}  // namespace Game
