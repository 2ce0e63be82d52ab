// The light registry and the scene lighting values.
#include "platform/render/light.hpp"

#include "platform/core/transform.hpp"

namespace engine {
namespace {
using Lights = detail::InstanceList<Light>;
using ContactShadows = detail::InstanceList<ContactShadow>;
}  // namespace

// The registry stores bare pointers, so the destructor has to take out what the constructor put
// in, or later walks would reach a dead object.
ContactShadow::ContactShadow() { ContactShadows::Add(this); }
ContactShadow::~ContactShadow() { ContactShadows::Remove(this); }

namespace detail {
const std::vector<ContactShadow*>& AllContactShadows() { return ContactShadows::All(); }
}  // namespace detail

Light::Light() { Lights::Add(this); }
Light::~Light() { Lights::Remove(this); }

// Walks in creation order, so among several active lights the earliest created wins. Disabled
// lights stay registered and are passed over.
Light* Light::main() {
  for (Light* l : Lights::All())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

// Repeats the member initialisers in light.hpp. Change a default in both places, or a reset scene
// is lit differently from a fresh one.
void RenderSettings::Reset() {
  ambientSky = Color(0.55f, 0.58f, 0.65f);
  ambientGround = Color(0.35f, 0.33f, 0.30f);
  defaultLightDirection = Vec3(-0.35f, -0.8f, 0.45f);
  defaultLightColor = Color(1.0f, 0.97f, 0.9f);
  defaultLightIntensity = 0.85f;
  shadowDistance = 40.0f;
  shadowStrength = 0.7f;
  fog = false;
  fogColor = Color(0.75f, 0.85f, 0.95f);
  fogStartDistance = 60.0f;
  fogEndDistance = 300.0f;
}

Vec3 RenderSettings::LightDirection() {
  if (Light* l = Light::main()) return glm::normalize(l->transform().forward());
  return glm::normalize(defaultLightDirection);
}

// Makes the same choice as LightDirection, so colour and direction come from one light.
Color RenderSettings::LightColor() {
  if (Light* l = Light::main()) return l->color.Scaled(l->intensity);
  return defaultLightColor.Scaled(defaultLightIntensity);
}

}  // namespace engine
