// HUD views: the scene components that hold a screen overlay's widgets. A mediator wires one to
// the game while the overlay is shown; views that show a model redraw when it changes.
#pragma once

#include <memory>

#include "harvest/core/observable.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace Game::UI::Hud {

class IHud {
 public:
  virtual ~IHud() = default;
  virtual void IsActive(bool active) = 0;
};

class BaseHud : public engine::Behaviour, public IHud {
 public:
  // Shows or hides the view's whole object.
  void IsActive(bool active) override { gameObject().SetActive(active); }

  void OnEnable() override = 0;
  void OnDisable() override = 0;
};

// T is the observable model class the view draws.
template <typename T>
class BaseHudWithModel : public BaseHud, public ::Core::IObserver {
 public:
  ~BaseHudWithModel() override { Detach(); }

  // Moves the view to another model (or none) and draws it at once.
  void Model(T* model) {
    Detach();
    OnApplyModel(model);
    _model = model;
    _modelLife = model != nullptr ? model->Lifeline() : std::weak_ptr<const ::Core::Observable*>();
    if (model != nullptr) {
      model->AddObserver(*this);
      OnModelChanged(*model);
    }
  }

  void OnObjectChanged(::Core::IObservable& observable) override {
    if (auto* changed = dynamic_cast<T*>(&observable)) {
      OnModelChanged(*changed);
    } else if (T* stored = Model()) {
      OnModelChanged(*stored);
    }
  }

 protected:
  // None once the model has been freed.
  T* Model() const { return _modelLife.expired() ? nullptr : _model; }

  virtual void OnModelChanged(T& model) = 0;
  // Before a new model (or none) is stored; the old one is still in place.
  virtual void OnApplyModel(T* model) { (void)model; }

 private:
  void Detach() {
    if (T* old = Model()) old->RemoveObserver(*this);
  }

  T* _model = nullptr;
  std::weak_ptr<const ::Core::Observable*> _modelLife;
};

}  // namespace Game::UI::Hud
