// Opening and closing HUDs.
#include "harvest/core/hud_manager.hpp"

namespace Game::Managers {

Injection::Injector& HudManager::RequireInjector() const {
  if (_injector == nullptr || _gameView == nullptr) {
    throw std::logic_error("the HUD manager was used before it was injected");
  }
  return *_injector;
}

UI::Hud::IHud* HudManager::FindView(const Mediator& mediator) const {
  const Core::TypeKey viewType = mediator.ViewType();
  for (UI::Hud::IHud* hud : _gameView->AllHuds()) {
    // Exactly the class: a view of a derived class belongs to another mediator.
    if (hud != nullptr && Core::TypeOf(*hud) == viewType) return hud;
  }
  return nullptr;
}

void HudManager::Open(Mediator& mediator) {
  mediator.Mediate(FindView(mediator));
  mediator.InternalShow();
}

bool HudManager::Lists(const Mediator* mediator) const {
  if (_openedHud.get() == mediator) return true;
  return std::any_of(_additionalHuds.begin(), _additionalHuds.end(),
                     [mediator](const auto& hud) { return hud.get() == mediator; });
}

void HudManager::Relayout(const std::function<void()>& rebuild) {
  RequireInjector();
  Sweep();
  // Whether each was on screen is read before the old views go dark.
  struct Open {
    Mediator* mediator;
    bool shown;
  };
  std::vector<Open> open;
  if (_openedHud) open.push_back({_openedHud.get(), _openedHud->IsShown()});
  for (const auto& hud : _additionalHuds) {
    if (hud) open.push_back({hud.get(), hud->IsShown()});
  }
  rebuild();
  for (const Open& o : open) {
    // A move may close others (a screen that closes what it opened); those stay closed.
    if (!Lists(o.mediator)) continue;
    o.mediator->Rehome(FindView(*o.mediator), o.shown);
  }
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
