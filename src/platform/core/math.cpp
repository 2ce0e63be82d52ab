// Small maths in the game's conventions (degrees, clamped lerps, zero-safe normalising).
#include "platform/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace Vector3 {
// Supplies vector, scalar and quaternion helpers that work on their arguments alone and share no
// state. Several guard against near-zero lengths or rounding that would leave the domain of acos.
// They build on each other: the lerps clamp through Clamp01, and MoveTowardsAngle relies on
// DeltaAngle, which relies on Repeat.
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  // The second test prevents a division by zero when maxDelta is negative and the points coincide.
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vec3 Normalize(Vec3 v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}
float Angle(Vec3 from, Vec3 to) {
  const float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (d < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace Vector3

namespace Mathf {
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float Repeat(float t, float length) {
  // Rounding down makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 Repeat gives 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta rather than target to cross the wrap: 350 towards 10 by 5 heads for
  // 370 and returns 355, and results are not wrapped to 0..360.
  return MoveTowards(current, current + delta, maxDelta);
}
bool Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.001 at 1000, and never falls below 1e-6 near
  // zero.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

namespace Rotation {
Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}
Quat Euler(Vec3 d) {
  return AngleAxis(d.y, Vec3(0, 1, 0)) * AngleAxis(d.x, Vec3(1, 0, 0)) *
         AngleAxis(d.z, Vec3(0, 0, 1));
}
Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

Vec3 ToEuler(Quat q) {
  // Inverse of Y * X * Z: read pitch from the rotated forward, then yaw and roll.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  const float sx = -m[2][1];
  float x, y, z;
  // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis, so roll is set
  // to 0 and yaw takes the whole turn.
  if (std::fabs(sx) > 0.99999f) {
    x = std::copysign(90.0f, sx);
    y = std::atan2(-m[0][2], m[0][0]) * Mathf::Rad2Deg;
    z = 0;
  } else {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    y = std::atan2(m[2][0], m[2][2]) * Mathf::Rad2Deg;
    z = std::atan2(m[0][1], m[1][1]) * Mathf::Rad2Deg;
  }
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Tiny negative angles would otherwise show as almost a full turn: -0.0001 wraps to about
    // 359.9999 and becomes 0.
    if (a >= 359.9995f) a = 0;
    return a;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when up is parallel to forward, so +Z stands in, then +X if forward
  // also lies along Z.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(Quat a, Quat b) {
  // The absolute value is needed because q and -q are the same rotation.
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // The step is a fraction of the whole angle: 30 of 90 degrees gives one third, and the cap at 1
  // prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Rotation

}  // namespace engine
