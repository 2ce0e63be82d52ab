// The fields-grown-back notice.
#include "harvest/hud/fields_regrown_hud.hpp"

#include "harvest/hud/button_wiring.hpp"

namespace Game::UI::Hud {

FieldsRegrownHudMediator::~FieldsRegrownHudMediator() = default;

void FieldsRegrownHudMediator::Show() {
  Wire(View()->_closeButton, this, [this] { OnCloseButtonClick(); });
}

void FieldsRegrownHudMediator::Hide() { Unwire(View()->_closeButton, this); }

void FieldsRegrownHudMediator::OnCloseButtonClick() {
  _hudManager->HideAdditional<FieldsRegrownHudMediator>();
}

}  // namespace Game::UI::Hud
