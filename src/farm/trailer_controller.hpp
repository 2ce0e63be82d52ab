// The animal trolley's two scenes: loading (the door opens, a group walks in and then stands in
// the trolley) and unloading (a fade, a final camera, the group walks down and out, the win).
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class TrailerController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> DoorAnim;
  std::vector<engine::Ref<engine::GameObject>> GroupAnim;
  std::vector<engine::Ref<engine::GameObject>> IdleAnimals;
  engine::Ref<engine::GameObject> FinalCam;

  // The first enabling plays the loading scene.
  void Start() override;
  void TrailerDowm();

 private:
  engine::Sequence TrailerCo();
  engine::Sequence TrailerCoDown();
};
