// What the farm level's builder files share: the tractor templates, the level templates built
// from level data, the world, and the small scene-side components that animate content.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace engine {
class Collider;
class Animator;
class VirtualCamera;
}  // namespace engine

namespace scenes::farm {

// World places every level shares.
inline constexpr float kGroundSize = 700.0f;

// The farm world: ground, plots, barn, trees, fences, roads. Static scenery only.
void BuildWorld(engine::Transform& root);

// The tractor template of catalogue index `index`, with its implements, trolleys, driver
// figure, door zone and the implement registry.
engine::Prefab TractorTemplate(int index);

// The template of one level, from its data. `farmerCam` follows the walking farmer.
engine::Prefab LevelTemplate(const LevelData& level, engine::Ref<engine::VirtualCamera> farmerCam);

// A tool's working collider follows the level manager's "at work" flag: on while the tool is
// lowered, off while raised, so a raised tool never touches the crop.
class ToolWork : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider> Work;
  void Update() override;
};

// Turns its object about a local axis while its gate is on (wheels of a header, rotors).
class Spin : public engine::Behaviour {
 public:
  engine::Vec3 axis{1, 0, 0};
  float degreesPerSecond = 180;
  bool onlyAtWork = false;
  void Update() override;
};

// Bobs its object up and down (guide arrows), on game time.
class Bob : public engine::Behaviour {
 public:
  float height = 0.4f;
  float speed = 2.5f;
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 base_{0};
  float t_ = 0;
};

// Plays a clip each time the component is enabled (the trolley door and the walking animals,
// whose animators start their clip when switched on).
engine::Animator& PlayOnEnableAnimator(engine::GameObject& object, const std::string& clip);

}  // namespace scenes::farm
