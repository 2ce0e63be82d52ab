// The way back out of every panel: the back key (Escape on a keyboard, a phone's back button)
// presses the close button of the top-most open panel, and a tap on a panel's shade outside
// its card does the same where the panel asks for it. A screen's own Back button takes part
// too, below every panel over it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

class BackKeyClose : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  // Pressing one closes the panel: the first that is shown and interactable is pressed (a
  // held close button keeps the panel open; a screen may show one of several Back buttons).
  std::vector<engine::Ref<engine::ui::Button>> closeButtons;
  // A tap that lands on this object itself (the shade), not on anything over it, closes.
  bool closeOnTapOutside = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerClick(engine::ui::PointerEventData& data) override;

  // Presses the close button when it can be pressed; false when it cannot.
  bool Close();
  // The open one drawn on top of the others, or null.
  static BackKeyClose* TopMost();
  static const std::vector<BackKeyClose*>& open();
  // The back key closed a panel this frame: others reading the key leave it alone.
  static bool HandledThisFrame();

 private:
  // The frame (of which run) this panel last opened in: the press that opened it is not also
  // the press that closes it.
  int64_t openedFrame_ = -1;
  const void* openedRun_ = nullptr;
  static int64_t handledFrame_;
  static const void* handledRun_;
  static bool handledClosed_;
};

namespace ui_order {
// Whether a is drawn over b: canvases by sorting order then creation, then hierarchy order.
bool IsAbove(const engine::GameObject& a, const engine::GameObject& b);
}  // namespace ui_order
