// A mode's root: on its first frame it brings up the level picked on the mode screen, either
// copying a template under Parent or waking a level already placed in the scene.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"

// One level of a mode: the template copied when the mode spawns its levels, or the level
// object already in the scene (inactive) when it does not.
struct CarrierLevel {
  engine::Prefab Template;
  engine::Ref<engine::GameObject> Object;
};

class CarrierMode : public engine::Behaviour {
 public:
  std::vector<CarrierLevel> Levels;
  // The object under whose transform a level copy is made.
  engine::Ref<engine::GameObject> Parent;
  bool canspawn = true;

  // The level brought up, or none.
  engine::GameObject* level() const { return level_.get(); }

  void Start() override;

 private:
  engine::Ref<engine::GameObject> level_;
};
