// The not-enough-cash notice.
#include "harvest/hud/not_enough_cash_hud.hpp"

#include "harvest/hud/button_wiring.hpp"
#include "harvest/hud/shop_hud.hpp"

namespace Game::UI::Hud {

NotEnoughCashHudMediator::~NotEnoughCashHudMediator() = default;

void NotEnoughCashHudMediator::Show() {
  Wire(View()->_closeButton, this, [this] { OnCloseButtonClick(); });
}

void NotEnoughCashHudMediator::Hide() { Unwire(View()->_closeButton, this); }

void NotEnoughCashHudMediator::OnCloseButtonClick() {
  // Every open notice of this kind closes, this one included.
  _hudManager->HideAdditional<NotEnoughCashHudMediator>();
}

void NotEnoughCashHudMediator::OnGetCashButtonClick() {
  _hudManager->HideAdditional<NotEnoughCashHudMediator>();
  _hudManager->ShowAdditional<ShopHudMediator>();
}

}  // namespace Game::UI::Hud
