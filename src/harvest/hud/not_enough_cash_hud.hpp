// The notice opened over the garage or the level-complete HUD when cash does not cover a
// purchase; it only closes.
#pragma once

#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"  // before selectable.hpp, which needs Graphic complete
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class NotEnoughCashHudView : public BaseHud {
 public:
  engine::ui::Button* CloseButton() const { return _closeButton.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
};

class NotEnoughCashHudMediator : public Core::UI::Mediator<NotEnoughCashHudView> {
 public:
  // Covers play; the back key does what its close button does.
  bool IsModal() const override { return true; }
  bool Back() override {
    OnCloseButtonClick();
    return true;
  }

  ~NotEnoughCashHudMediator() override;

  // Closes this notice and opens the shop. No button of the notice triggers it.
  void OnGetCashButtonClick();

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnCloseButtonClick();

  Managers::HudManager* _hudManager = nullptr;

 public:
  using Injections = Injection::Fields<&NotEnoughCashHudMediator::_hudManager>;
};

}  // namespace Game::UI::Hud
