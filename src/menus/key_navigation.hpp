// Menus without a mouse: Tab (Shift+Tab back) and, on the menu screens, the arrow keys move a
// visible focus ring between the buttons a tap could reach now (those of the top-most panel),
// Enter presses the focused one, and the back key leaves as BackKeyClose says. On the two
// games' fields the arrows steer, so only Tab moves the focus there. One for the process.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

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

  engine::Ref<engine::ui::Selectable> focused_;
  bool editing_ = false;
};
