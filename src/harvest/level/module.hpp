// The level modules: per-play helpers the play state creates over a scene view (crop tiles,
// pick-ups, popups), injects, starts and disposes again when play ends. Module<> is the untyped
// base the play state keeps, Module<T> the base of a module working on view T.
#pragma once

#include "harvest/core/disposable.hpp"

namespace Game::Level {

template <typename T = void>
class Module;

template <>
class Module<void> : public Core::IDisposable {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() override = default;

  virtual void Initialize() = 0;
  void Dispose() override = 0;
};

template <typename T>
class Module : public Module<void> {
 public:
  explicit Module(T& view) : _view(view) {}

 protected:
  T& _view;
};

}  // namespace Game::Level
