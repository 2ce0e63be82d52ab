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
#include "scenes/farm/farm_map_data.hpp"

namespace engine {
class ParticleSystem;
class Collider;
class Animator;
class VirtualCamera;
}  // namespace engine

namespace scenes::farm {

// World places every level shares.
inline constexpr float kGroundSize = 700.0f;

// The world of one map: ground and hills, plots, tracks, the river, buildings, fences,
// terraces, herds and the scattered trees, bushes and rocks, which keep clear of the places and
// the ways between them of every level in `levels` (the levels played on this map).
void BuildWorld(engine::Transform& root, const MapData& map,
                const std::vector<const LevelData*>& levels);

// The tractor template of catalogue index `index`, with its implements, trolleys, driver
// figure, door zone and the implement registry.
engine::Prefab TractorTemplate(int index);

// The stand-alone implement `implement` waiting in an attach zone: its model, set so it stands
// in the middle of the zone, and a solid box round it, so a tractor (or the farmer) stops at it
// instead of passing through; the zone's trigger reaches past the box on every side, so the
// tractor has the zone's button before it touches the implement. Hiding it (on attaching)
// takes the box away with it.
engine::GameObject& ParkedImplement(engine::Transform& zone, int implement);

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

// An animal that wanders about its herd's place (its parent's origin) on game time, pausing
// to graze.
class Graze : public engine::Behaviour {
 public:
  float radius = 6;
  float speed = 0.7f;
  uint32_t seed = 1;
  void Start() override;
  void Update() override;

 private:
  void PickTarget();
  engine::Vec3 target_{0};
  engine::Quat heading_{1, 0, 0, 0};
  float pause_ = 0;
  float t_ = 0;
  int picks_ = 0;
};

// Swings the farmer's legs and arms with the ground he covers, so his steps match his pace.
class WalkCycle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> legs[2], arms[2];
  void LateUpdate() override;

 private:
  engine::Vec3 last_{0};
  bool started_ = false;
  float phase_ = 0;
  float swing_ = 0;
};

// Dust kicked up behind the tractor's rear wheels, thicker the faster it goes.
class WheelDust : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> dust[2];
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vec3 last_{0};
  bool started_ = false;
};

// The ring course as an objective, on the course's root: while the course is the level's
// current objective the marker leads to the ring that is shown, and driving through the last
// ring finishes the objective, once.
class RingCourseGoal : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> rings;
  void Update() override;
  void LastRingReached();

 private:
  bool Current() const;
  bool done_ = false;
};

// On the course's last ring: tells the course when the tractor drives through.
class RingCourseEnd : public engine::Behaviour {
 public:
  engine::Ref<RingCourseGoal> goal;
  void OnTriggerEnter(engine::Collider& other) override;
};

// Plays a clip each time the component is enabled (the trolley door and the walking animals,
// whose animators start their clip when switched on).
engine::Animator& PlayOnEnableAnimator(engine::GameObject& object, const std::string& clip);

}  // namespace scenes::farm
