// Shows and closes the harvest mode's HUDs: makes a mediator per showing, injects it, gives it
// the scene's view of its exact view class, and keeps track of what is open. One HUD may be the
// single HUD; any number of additional HUDs stand on top, two of the same type included.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "harvest/core/game_view.hpp"
#include "harvest/core/graveyard.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"

namespace Game::Managers {

class HudManager {
 public:
  using Mediator = Core::UI::Mediator<>;

  HudManager() = default;
  HudManager(const HudManager&) = delete;
  HudManager& operator=(const HudManager&) = delete;

  // Closes the single HUD open before, then shows T in its place. The mediator stays valid
  // until it is closed.
  template <typename T, typename... Args>
  T& ShowSingle(Args&&... args) {
    static_assert(std::is_base_of_v<Mediator, T>);
    HideSingle();
    auto created = std::make_unique<T>(std::forward<Args>(args)...);
    T& mediator = *created;
    _openedHud = std::move(created);
    RequireInjector().Inject(&mediator);
    Open(mediator);
    return mediator;
  }

  void HideSingle();

  // Shows T on top of whatever is open.
  template <typename T, typename... Args>
  T& ShowAdditional(Args&&... args) {
    static_assert(std::is_base_of_v<Mediator, T>);
    Sweep();
    auto created = std::make_unique<T>(std::forward<Args>(args)...);
    T& mediator = *created;
    RequireInjector().Inject(&mediator);
    Open(mediator);
    _additionalHuds.push_back(std::move(created));
    return mediator;
  }

  // Closes every open additional HUD that is a T, newest first.
  template <typename T>
  void HideAdditional() {
    Sweep();
    for (std::size_t i = _additionalHuds.size(); i > 0;) {
      --i;
      // A Hide() may close other HUDs; continue from what is left.
      if (i >= _additionalHuds.size()) {
        i = _additionalHuds.size();
        continue;
      }
      if (dynamic_cast<T*>(_additionalHuds[i].get()) == nullptr) continue;
      std::unique_ptr<Mediator> closing = std::move(_additionalHuds[i]);
      _additionalHuds.erase(_additionalHuds.begin() + static_cast<std::ptrdiff_t>(i));
      Close(std::move(closing));
    }
  }

  // The views are built again (a window turned): `rebuild` makes the new ones and puts them in
  // the game view; every open HUD then moves to its new view as it was, shown or not.
  void Relayout(const std::function<void()>& rebuild);

  Mediator* OpenedHud() const { return _openedHud.get(); }
  // True while a shown HUD covers play.
  bool ModalShown() const;
  // Hands the back key to the top-most shown HUD that takes it: the additional HUDs newest
  // first, then the single HUD. False when none took it.
  bool Back();
  const std::vector<std::unique_ptr<Mediator>>& AdditionalHuds() const { return _additionalHuds; }

 private:
  Injection::Injector& RequireInjector() const;
  // The game view's view of exactly the mediator's view class; none when there is none.
  UI::Hud::IHud* FindView(const Mediator& mediator) const;
  // Gives the mediator its view and shows it.
  void Open(Mediator& mediator);
  bool Lists(const Mediator* mediator) const;
  // The mediator is out of the lists before its Hide() runs, so a Hide() that opens or closes
  // HUDs itself never closes it twice.
  void Close(std::unique_ptr<Mediator> mediator);
  void Sweep() { _closed.Sweep(); }

  UI::GameView* _gameView = nullptr;
  Injection::Injector* _injector = nullptr;
  std::unique_ptr<Mediator> _openedHud;
  std::vector<std::unique_ptr<Mediator>> _additionalHuds;
  // A closed HUD may be closing itself from its own button handler; it is freed a frame later.
  Core::Graveyard<Mediator> _closed;

 public:
  using Injections = Injection::Fields<&HudManager::_gameView, &HudManager::_injector>;
};

}  // namespace Game::Managers
