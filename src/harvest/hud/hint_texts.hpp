// Every text the harvest mode says to guide a new player, in one place, each in the words of
// the input in use: keys, a touch screen, a gamepad (engine::ui::InputHint picks one).
#pragma once

#include "platform/ui/input_hint.hpp"

namespace HarvestHints {

// The tutorial card's title.
inline engine::ui::HintTexts Title() {
  return {"Arrow keys to drive!", "Swipe to drive!", "D-pad to drive!"};
}
// The tutorial card's hint under it.
inline engine::ui::HintTexts HowToDrive() {
  return {"Press an arrow key (or drag with the mouse):\nthe harvester drives until it meets a "
          "wall. Cut every crop!",
          "Swipe left, right, up or down:\nthe harvester drives until it meets a wall. Cut every "
          "crop!",
          "Press the D-pad left, right, up or down:\nthe harvester drives until it meets a wall. "
          "Cut every crop!"};
}
// The panel of a HUD layout that brings no tutorial of its own.
inline engine::ui::HintTexts Tutorial() {
  return {"Drive with the arrow keys. Cut every crop on the field!",
          "Swipe to drive. Cut every crop on the field!",
          "Drive with the D-pad. Cut every crop on the field!"};
}

}  // namespace HarvestHints
