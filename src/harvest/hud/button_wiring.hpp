// Mediators subscribe to buttons of a view they do not own; these keep the subscription tied
// to the mediator, so Hide() removes exactly what Show() added, and tolerate a button the
// layout destroyed.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"  // before selectable.hpp, which needs Graphic complete
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

inline void Wire(const engine::Ref<engine::ui::Button>& button, const void* owner,
                 std::function<void()> handler) {
  if (engine::ui::Button* b = button.get()) b->onClick().AddListener(std::move(handler), owner);
}

inline void Unwire(const engine::Ref<engine::ui::Button>& button, const void* owner) {
  if (engine::ui::Button* b = button.get()) b->onClick().RemoveListeners(owner);
}

// Shows or hides a widget's whole object; a missing one is left alone.
template <typename T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      w->SetActive(shown);
    } else {
      w->gameObject().SetActive(shown);
    }
  }
}

}  // namespace Game::UI::Hud
