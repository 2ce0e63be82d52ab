// Objects that hold subscriptions or resources and give them up on Dispose(). The injection
// context disposes what it holds; states and managers end their work this way.
#pragma once

namespace Game::Core {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Game::Core
