// Mediators: plain objects made fresh each time a HUD is shown, which wire its view to the game
// in Show() and unwire it in Hide(). Mediator<> is the untyped base the HUD manager keeps.
#pragma once

#include <stdexcept>

#include "harvest/core/hud.hpp"
#include "harvest/core/type_name.hpp"
#include "platform/core/object.hpp"

namespace Game::Core::UI {

template <typename T = void>
class Mediator;

template <>
class Mediator<void> {
 public:
  Mediator() = default;
  Mediator(const Mediator&) = delete;
  Mediator& operator=(const Mediator&) = delete;
  virtual ~Mediator() = default;

  virtual TypeKey ViewType() const = 0;
  virtual void Mediate(::Game::UI::Hud::IHud* view) = 0;
  virtual void Unmediate() = 0;
  // Activates the view, then runs Show().
  virtual void InternalShow() = 0;
  // Deactivates the view, then runs Hide().
  virtual void InternalHide() = 0;
  // Whether the view is on screen; a HUD closed through its own path stays listed but hidden.
  virtual bool IsShown() const = 0;
  // A screen that covers play: while one shows, play input stops at it.
  virtual bool IsModal() const { return false; }
  // The back key on this screen; false when the screen has no way back of its own.
  virtual bool Back() { return false; }
  // The screens were built again for another window shape: the mediator moves to `view`, its
  // HUD's new view, and draws there what it showed on the old one, which is still alive but
  // inactive. `shown` is whether the old one was on screen. Nothing the HUD started (counts,
  // offers, payments) starts again.
  virtual void Rehome(::Game::UI::Hud::IHud* view, bool shown) = 0;
};

// T is the view class; the HUD manager gives the mediator the scene's view of exactly that class.
template <typename T>
class Mediator : public Mediator<void> {
 public:
  TypeKey ViewType() const override { return TypeOf<T>(); }

  void Mediate(::Game::UI::Hud::IHud* view) override {
    if (view == nullptr) {
      _view.Reset();
      return;
    }
    auto* typed = dynamic_cast<T*>(view);
    if (typed == nullptr) {
      throw std::logic_error(FullName(TypeOf(*this)) + " cannot mediate a " +
                             FullName(TypeOf(*view)));
    }
    _view.Reset(typed);
  }
  void Unmediate() override { _view.Reset(); }
  void InternalShow() override {
    RequireView().IsActive(true);
    Show();
  }
  void InternalHide() override {
    RequireView().IsActive(false);
    Hide();
  }

  // A HUD whose Show() only draws and wires moves by being hidden on the old view and shown
  // on the new; one that starts something in Show() keeps it going by its own Rehome.
  void Rehome(::Game::UI::Hud::IHud* view, bool shown) override {
    if (shown && _view) Hide();
    Mediate(view);
    if (shown) InternalShow();
  }

  bool IsShown() const override {
    const T* view = _view.get();
    return view != nullptr && view->gameObject().activeInHierarchy();
  }

  T* View() const { return _view.get(); }

 protected:
  virtual void Show() = 0;
  virtual void Hide() = 0;

  engine::Ref<T> _view;

 private:
  // A mediator without its view is a scene set-up error: the view is not among the HUDs.
  T& RequireView() const {
    T* view = _view.get();
    if (view == nullptr) {
      throw std::logic_error(FullName(TypeOf(*this)) + " has no view: no " + FullName(TypeOf<T>()) +
                             " among the game view's HUDs");
    }
    return *view;
  }
};

}  // namespace Game::Core::UI
