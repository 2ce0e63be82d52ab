// Menus without a mouse: Tab (Shift+Tab back) and, on the menu screens, the arrow keys move a
// visible focus ring between the buttons a tap could reach now (those of the top-most panel),
// Enter (and Space on the menu screens) presses the focused one, and the back key leaves as
// BackKeyClose says. On the two games' fields the arrows steer, so only Tab moves the focus
// there, unless a panel with a main button is up over the field. No ring shows until a key is
// used; the first key finds the screen's main button (`MainButton`): Tab or an arrow puts the
// ring on it, Enter presses it. One for the process.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

// Marks the button a screen or panel is for (Play, Resume, Next, Claim, Save): the first key on
// a screen with no focus goes to it. Of several a tap could reach, the higher rank, and of
// those the one drawn on top.
class MainButton : public engine::Behaviour {
 public:
  int rank = 0;
};

class KeyNavigation : public engine::Behaviour {
 public:
  // The ring's four edges, drawn over everything on their own canvas.
  std::vector<engine::Ref<engine::GameObject>> edges;

  void Update() override;
  void LateUpdate() override;

  engine::ui::Selectable* focused() const { return focused_.get(); }
  // Makes the persistent navigator with its ring, once.
  static KeyNavigation& Ensure();

 private:
  void Move(engine::Vec2 direction, int step);
  void Press();
  // The main button a tap could reach now, or null.
  static engine::ui::Selectable* Main(const std::vector<engine::ui::Selectable*>& candidates);

  engine::Ref<engine::ui::Selectable> focused_;
  bool editing_ = false;
  bool typing_ = false;  // a text box took typed keys at the end of the last frame
};
