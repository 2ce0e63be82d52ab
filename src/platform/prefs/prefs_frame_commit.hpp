// Joins the preference store to the frame loop: the commit at the end of every frame.
#pragma once

#include "platform/core/engine.hpp"
#include "platform/prefs/prefs.hpp"

namespace engine {

// Add to the engine once (Engine::AddSystem); commits the current store after each frame.
class PrefsFrameCommit : public EngineSystem {
 public:
  void EndFrame() override { Prefs::EndFrame(); }
};

}  // namespace engine
