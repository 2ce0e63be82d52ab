// Opening and closing HUDs.
#include "harvest/core/hud_manager.hpp"

namespace Game::Managers {

Injection::Injector& HudManager::RequireInjector() const {
  if (_injector == nullptr || _gameView == nullptr) {
    throw std::logic_error("the HUD manager was used before it was injected");
  }
  return *_injector;
}

void HudManager::Open(Mediator& mediator) {
  const Core::TypeKey viewType = mediator.ViewType();
  UI::Hud::IHud* found = nullptr;
  for (UI::Hud::IHud* hud : _gameView->AllHuds()) {
    // Exactly the class: a view of a derived class belongs to another mediator.
    if (hud != nullptr && Core::TypeOf(*hud) == viewType) {
      found = hud;
      break;
    }
  }
  mediator.Mediate(found);
  mediator.InternalShow();
}

void HudManager::HideSingle() {
  Sweep();
  if (!_openedHud) return;
  Close(std::move(_openedHud));
}

void HudManager::Close(std::unique_ptr<Mediator> mediator) {
  Mediator& closing = *mediator;
  _closed.Bury(std::move(mediator));
  closing.InternalHide();
  closing.Unmediate();
}

bool HudManager::ModalShown() const {
  for (const auto& hud : _additionalHuds) {
    if (hud && hud->IsShown() && hud->IsModal()) return true;
  }
  return _openedHud && _openedHud->IsShown() && _openedHud->IsModal();
}

bool HudManager::Back() {
  // A HUD's Back may open or close HUDs; the list is read by index for that reason.
  for (std::size_t i = _additionalHuds.size(); i > 0; --i) {
    if (i > _additionalHuds.size()) continue;
    Mediator* hud = _additionalHuds[i - 1].get();
    if (hud != nullptr && hud->IsShown() && hud->IsModal()) return hud->Back();
  }
  return _openedHud && _openedHud->IsShown() && _openedHud->Back();
}

}  // namespace Game::Managers
