// The full-screen input surface of the harvest scene: a swipe becomes one of four world
// directions (or none), raised through ON_INPUT. Arrow keys swipe too, for desktop players.
#pragma once

#include <functional>

#include "harvest/core/one_listener.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/events.hpp"

class TouchManager : public engine::Behaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IDragHandler {
 public:
  Game::Core::Event<engine::Vec3> ON_INPUT() { return Game::Core::Event<engine::Vec3>(_onInput); }

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  // Arrow keys, while the component is enabled and nothing covers play.
  void Update() override;
  // Set by the scene: true while a screen covers play and keys stop at it.
  std::function<bool()> KeysBlocked;

  // (1,0,0), (-1,0,0), (0,0,1), (0,0,-1) or zero for a drag on the screen plane.
  static engine::Vec3 Direction(engine::Vec3 dragVector);
  void GetInputType(engine::Vec3 dragVector);

 private:
  Game::Core::OneListener<engine::Vec3> _onInput;
};
