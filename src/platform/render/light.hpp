// The scene's sun and the ambient light around it. One directional light lights the world;
// with none in the scene a default sun stands in, so a bare scene is still readable.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/instance_list.hpp"

namespace engine {

// Shines along its object's forward axis.
class Light : public Component {
 public:
  Light();
  ~Light() override;

  Color color = Colors::white;
  float intensity = 1.0f;

  // The first active and enabled light; nullptr when the scene has none.
  static Light* main();

 private:
  template <typename, int>
  friend class detail::InstanceList;
  size_t instanceSlot_ = 0;
};

// A soft dark disc on the ground under its object (a character's feet, a wheel): where the
// sun's shadow map is too coarse to show contact, or off at the quality level, this keeps
// things standing on the ground. Lies flat at the object's position plus `offset` (in the
// world, so a turning wheel's disc stays put), `radius` metres across its half.
class ContactShadow : public Component {
 public:
  ContactShadow();
  ~ContactShadow() override;

  float radius = 0.5f;
  float strength = 0.45f;  // darkening at the centre, 0..1
  Vec3 offset{0, 0, 0};

 private:
  template <typename, int>
  friend class detail::InstanceList;
  size_t instanceSlot_ = 0;
};

namespace detail {
const std::vector<ContactShadow*>& AllContactShadows();
}  // namespace detail

// Scene-wide lighting and fog. Plain values the scene builders set.
struct RenderSettings {
  // Ambient from above and below: normals facing up get sky, facing down get ground.
  static inline Color ambientSky = Color(0.55f, 0.58f, 0.65f);
  static inline Color ambientGround = Color(0.35f, 0.33f, 0.30f);
  // The sun used when no Light is in the scene (direction the light travels).
  static inline Vec3 defaultLightDirection = Vec3(-0.35f, -0.8f, 0.45f);
  static inline Color defaultLightColor = Color(1.0f, 0.97f, 0.9f);
  static inline float defaultLightIntensity = 0.85f;
  // Shadows (when the quality level has them) cover this far from the camera, plus its height
  // over the ground; strength is how much of the sun a shadow takes away.
  static inline float shadowDistance = 40.0f;
  static inline float shadowStrength = 0.7f;
  // Linear distance fog; off by default.
  static inline bool fog = false;
  static inline Color fogColor = Color(0.75f, 0.85f, 0.95f);
  static inline float fogStartDistance = 60.0f;
  static inline float fogEndDistance = 300.0f;

  // Puts every value back to its default (tests, scene loads).
  static void Reset();
  // The light the renderer uses this frame: from Light::main() or the default.
  static Vec3 LightDirection();
  static Color LightColor();  // colour times intensity
};

}  // namespace engine
