// Objects the framework has let go of while their own code may still be on the stack: a state
// that switched onward from its own handler, a HUD whose button closed it. They are freed at the
// first sweep in a later engine frame, when none of their handlers can still be running.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"

namespace Game::Core {

template <typename T>
class Graveyard {
 public:
  void Bury(std::unique_ptr<T> object) {
    if (object) _graves.push_back(Grave{std::move(object), Frame()});
  }

  void Sweep() {
    if (_graves.empty() || !engine::Engine::HasCurrent()) return;
    const int64_t now = Frame();
    std::vector<Grave> kept, freed;
    for (Grave& grave : _graves) (grave.frame < now ? freed : kept).push_back(std::move(grave));
    // The list is whole again before any destructor runs, in case one reaches back here.
    _graves = std::move(kept);
  }

  std::size_t Count() const { return _graves.size(); }

 private:
  struct Grave {
    std::unique_ptr<T> object;
    int64_t frame;
  };

  // Without a running engine no later frame comes, so nothing is freed before the owner goes.
  static int64_t Frame() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().frameCount() : -1;
  }

  std::vector<Grave> _graves;
};

}  // namespace Game::Core
