// The keyboard in the harvest scene: input goes to the top-most screen only. While a full-screen
// ad, the pause panel or a HUD that covers play is up, the arrow keys stop there instead of
// steering the vehicle behind it; Escape closes the top-most screen, or pauses during play.
#pragma once

#include "platform/core/component.hpp"

namespace Game {

class HarvestKeys : public engine::Behaviour {
 public:
  // True while something covers play, so play input must not reach the vehicle.
  bool PlayCovered() const;

  void Update() override;
  void LateUpdate() override;

 private:
  static bool FullScreenAdOnScreen();
  // The ad network takes Escape for its own ad; the frame it closed one is not ours either.
  bool _adSeenLastFrame = false;
};

}  // namespace Game
