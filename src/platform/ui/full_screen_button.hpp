// Marks a button that switches the full screen. The button's own click listener does the
// switching (through Screen::SetFullScreen), which a desktop window obeys at once; a browser
// allows full screen only while it handles the player's gesture itself, so the page asks, as a
// finger or the mouse button lifts, whether it lifts on one of these and switches there.
#pragma once

#include "platform/core/component.hpp"

namespace engine::ui {

enum class FullScreenAction { Enter = 1, Leave = 2, Toggle = 3 };

class FullScreenButton : public Component {
 public:
  explicit FullScreenButton(FullScreenAction action = FullScreenAction::Toggle)
      : action_(action) {}
  FullScreenAction action() const { return action_; }

 private:
  FullScreenAction action_;
};

}  // namespace engine::ui
